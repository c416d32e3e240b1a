// Where the Windows build looks for its language index and files: Windows'
// paths (drive letters, backslashes, the program's folder as the system names
// it) and the user's folder, %APPDATA%\touchtest; no system directory.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <filesystem>
#include <string>

#include "app/LanguageOption.h"
#include "platform/ExecutablePath.h"
#include "platform/Paths.h"
#include "settings/LanguageSelection.h"
#include "tests/support/TempDir.h"

using testing_support::TempDir;

namespace {

// The system's folders come with backslashes while the tests build some paths with slashes, so a
// path is brought to one form before it is set as a folder or compared as text.
std::string WithBackslashes(std::string path)
{
    std::replace(path.begin(), path.end(), '/', '\\');
    return path;
}

// The environment variable set for one test and put back after it.
class ScopedVariable {
public:
    // Only the pointer to the name is kept, so the name must outlive the object, as the string
    // literals given here do.
    ScopedVariable(const wchar_t* name, const std::wstring& value) : m_name(name)
    {
        // The old value is copied before the new one is set, since the runtime's pointer into the
        // environment need not survive the change.
        if (const wchar_t* old = _wgetenv(name)) {
            m_old = old;
        }
        _wputenv_s(name, value.c_str());
    }
    // An empty value removes the variable on Windows, so one that was not set before, with m_old
    // left empty, is unset again.
    ~ScopedVariable() { _wputenv_s(m_name, m_old.c_str()); }

private:
    const wchar_t* m_name;
    std::wstring m_old;
};

// Going through u8string makes the path read the bytes as UTF-8; a plain std::string would be
// taken in the process's narrow code page.
std::wstring Wide(const std::string& utf8)
{
    return std::filesystem::path(std::u8string(utf8.begin(), utf8.end())).wstring();
}

}  // namespace

TEST(Win32LanguageFolders, WindowsPathsAreReadAsWindowsWritesThem)
{
    struct Case {
        const char* path;
        bool absolute;
        const char* directory;  // DirectoryOf the path
    };
    // A path that starts at a separator counts as absolute even without a drive, while
    // "C:touchtest.exe" is relative to that drive's current directory. The directory keeps its
    // last separator, whichever kind it is, and is empty when the path has none; the colon is not
    // one.
    const Case cases[] = {
        {"C:\\Program Files\\touchtest\\touchtest.exe", true, "C:\\Program Files\\touchtest\\"},
        {"d:/tools/touchtest.exe", true, "d:/tools/"},
        {"\\\\station\\share\\touchtest.exe", true, "\\\\station\\share\\"},
        {"\\tools\\touchtest.exe", true, "\\tools\\"},
        {"tools\\touchtest.exe", false, "tools\\"},
        {"C:touchtest.exe", false, ""},
        {"touchtest.exe", false, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(platform::IsAbsolutePath(c.path), c.absolute);
        EXPECT_EQ(settings::DirectoryOf(c.path), c.directory);
    }
    // A separator is put in only where the folder does not already end in one, so the drive's root
    // gets no second backslash.
    EXPECT_EQ(platform::JoinPath("C:\\", "language.ini"), "C:\\language.ini");
    EXPECT_EQ(platform::JoinPath("C:\\tt", "language.ini"), "C:\\tt\\language.ini");
}

TEST(Win32LanguageFolders, AFileNamedFromADriveIsTakenAsItStands)
{
    TempDir dir;
    const std::string index = dir.Write("language.ini", "[LANGUAGES]\nOne=\nTwo=\n[One]\nINIFILE=C:\\lang\\one.ini\n"
                                                        "[Two]\nINIFILE=.\\lang\\two.ini\n");
    // The drive in One's INIFILE keeps the program's folder out of the result. Only the index's
    // own backslashes become slashes: Two loses its ".\" and follows "D:\tt\", whose backslashes
    // stay.
    EXPECT_EQ(settings::ResolveLanguageFile(index.c_str(), "D:\\tt\\", "One"), "C:/lang/one.ini");
    EXPECT_EQ(settings::ResolveLanguageFile(index.c_str(), "D:\\tt\\", "Two"), "D:\\tt\\lang/two.ini");
}

TEST(Win32LanguageFolders, TheUsersFolderIsInAppDataAndThereIsNoSystemOne)
{
    const std::string program = settings::DirectoryOf(platform::ExecutablePath());
    ASSERT_FALSE(program.empty()) << platform::ExecutablePath();
    // The order is the order of search: working directory, user's folder, program's folder. The
    // whole list is compared, so one more candidate would fail the test.
    const std::vector<std::string> expected{"./language.ini", "C:\\Users\\u\\AppData\\Roaming\\touchtest\\language.ini",
                                            program + "language.ini"};
    {
        // The inner scope puts APPDATA back before the second half sets it to a real folder.
        const ScopedVariable appData(L"APPDATA", L"C:\\Users\\u\\AppData\\Roaming");
        EXPECT_EQ(app::LocateLanguageIndex().candidates, expected);
    }
    // The index in the user's folder is used when the working directory has none.
    TempDir home, elsewhere;
    std::filesystem::create_directory(Wide(home.File("touchtest")));
    const std::string inUserFolder = home.Write("touchtest/language.ini", "[LANGUAGES]\n");
    const ScopedVariable appData(L"APPDATA", Wide(WithBackslashes(home.Path())));
    const std::filesystem::path before = std::filesystem::current_path();
    // The working directory belongs to the whole process. It moves to an empty folder, so that
    // "./language.ini" is not found, and goes back before the check and before the temporary
    // folders are removed, as Windows does not remove a directory in use.
    std::filesystem::current_path(Wide(elsewhere.Path()));
    const app::LanguageIndexInUse found = app::LocateLanguageIndex();
    std::filesystem::current_path(before);
    EXPECT_EQ(found.path, WithBackslashes(inUserFolder));
}
