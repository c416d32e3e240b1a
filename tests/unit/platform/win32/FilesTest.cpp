// Files on Windows as a station's user finds them: a report under any name,
// replaced whole or kept, and the reason in one line when it cannot be.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <io.h>
#include <sys/stat.h>
#include <windows.h>

#include <cstdio>

#include <filesystem>
#include <string>

#include "platform/Files.h"
#include "tests/support/TempDir.h"

namespace {

using testing_support::TempDir;

std::filesystem::path Native(const std::string& utf8)
{
    return std::filesystem::path(std::u8string(utf8.begin(), utf8.end()));
}

// The bytes of the file the system finds under the UTF-8 name, read by its wide name.
std::string WideRead(const std::string& utf8)
{
    const HANDLE file = CreateFileW(Native(utf8).c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0,
                                    nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        return "(missing)";
    }
    std::string bytes(4096, '\0');
    DWORD n = 0;
    ReadFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &n, nullptr);
    CloseHandle(file);
    bytes.resize(n);
    return bytes;
}

std::size_t Entries(const TempDir& dir)
{
    return static_cast<std::size_t>(std::distance(std::filesystem::directory_iterator(Native(dir.Path())), {}));
}

bool StartsWith(const std::string& text, const std::string& start)
{
    return text.rfind(start, 0) == 0;
}

}  // namespace

// Names in any script are the file's own name, with the bytes as written:
// newlines stay newlines, with no carriage return put before them.
TEST(Win32Files, AnyNameIsWrittenReplacedAndReadByItsOwnName)
{
    TempDir dir;
    for (const char* name : {"report.json", "Pr\xc3\xbc" "fung.json", "\xe8\xa9\xa6\xe9\xa8\x93.json",
                             "\xd8\xaa\xd9\x82\xd8\xb1\xd9\x8a\xd8\xb1 1.json"}) {
        SCOPED_TRACE(name);
        const std::string path = dir.File(name);
        std::string problem;
        EXPECT_TRUE(platform::CanWriteFile(path, &problem)) << problem;
        ASSERT_TRUE(platform::WriteFile(path, "{\"a\":1}\n", &problem)) << problem;
        ASSERT_TRUE(platform::WriteFile(path, "{\"b\":2}\r\n\n", &problem)) << problem;
        EXPECT_EQ(WideRead(path), "{\"b\":2}\r\n\n");
        const platform::WholeFile read = platform::ReadWholeRegularFile(path.c_str(), 1 << 20);
        EXPECT_EQ(read.bytes.value_or("(none)"), "{\"b\":2}\r\n\n");
        EXPECT_TRUE(platform::SameFile(path, dir.Path() + "\\" + name));
    }
    // Neither the trial nor the writes left anything but the files beside them.
    EXPECT_EQ(Entries(dir), 4u);
}

// The new file takes the old one's attributes, as a report on Linux keeps its mode.
TEST(Win32Files, AReplacedFileKeepsItsAttributes)
{
    TempDir dir;
    const std::string path = dir.Write("kept.json", "old");
    ASSERT_TRUE(SetFileAttributesW(Native(path).c_str(), FILE_ATTRIBUTE_HIDDEN));
    std::string problem;
    ASSERT_TRUE(platform::WriteFile(path, "new", &problem)) << problem;
    EXPECT_EQ(WideRead(path), "new");
    EXPECT_NE(GetFileAttributesW(Native(path).c_str()) & FILE_ATTRIBUTE_HIDDEN, 0u);
}

// What cannot be written says why in one line, and the old file stays whole.
TEST(Win32Files, WhatCannotBeWrittenIsRefusedAndTheOldFileKept)
{
    TempDir dir;
    std::string problem;
    const std::string missing = dir.Path() + "/no/such/dir/report.json";
    EXPECT_FALSE(platform::CanWriteFile(missing, &problem));
    EXPECT_TRUE(StartsWith(problem, "cannot create a file there: ")) << problem;
    EXPECT_FALSE(platform::WriteFile(missing, "{}", &problem));
    EXPECT_TRUE(StartsWith(problem, "cannot create a file there: ")) << problem;

    EXPECT_FALSE(platform::CanWriteFile(dir.Path(), &problem));
    EXPECT_EQ(problem, "not a file, a device or a FIFO");
    EXPECT_FALSE(platform::WriteFile(dir.Path(), "{}", &problem));
    EXPECT_TRUE(StartsWith(problem, "cannot open it: ")) << problem;

    // Another program holds the report open and lets nobody take its place.
    const std::string held = dir.Write("held.json", "old");
    const HANDLE holder = CreateFileW(Native(held).c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                      nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(holder, INVALID_HANDLE_VALUE);
    EXPECT_FALSE(platform::WriteFile(held, "new", &problem));
    EXPECT_TRUE(StartsWith(problem, "cannot replace the file: ")) << problem;
    CloseHandle(holder);
    EXPECT_EQ(WideRead(held), "old");
    for (const auto& entry : std::filesystem::directory_iterator(Native(dir.Path()))) {
        EXPECT_EQ(entry.path().filename(), "held.json");
    }
}

// The null device is written into where it is, and read as no file.
TEST(Win32Files, TheNullDeviceIsWrittenInPlaceAndReadAsNoFile)
{
    std::string problem;
    for (const char* device : {"NUL", "\\\\.\\NUL"}) {
        SCOPED_TRACE(device);
        EXPECT_TRUE(platform::CanWriteFile(device, &problem)) << problem;
        EXPECT_TRUE(platform::WriteFile(device, "{}", &problem)) << problem;
        EXPECT_TRUE(platform::ReadWholeRegularFile(device, 100).unfit);
        EXPECT_FALSE(platform::ReadRegularFile(device, 100).has_value());
    }
}

// A file is read when it is a regular one within the limit; what else lies
// there is told apart from a file that is missing.
TEST(Win32Files, OnlyRegularFilesWithinTheLimitAreRead)
{
    TempDir dir;
    const std::string small = dir.Write("small.ini", "[s]\nk=v\n");
    const std::string large = dir.Write("large.ini", std::string(100, 'x'));
    struct Case {
        std::string path;
        bool read;
        bool unfit;
    };
    const Case cases[] = {
        {small, true, false}, {large, false, true}, {dir.Path(), false, true}, {dir.File("missing.ini"), false, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        const platform::WholeFile whole = platform::ReadWholeRegularFile(c.path.c_str(), 50);
        EXPECT_EQ(whole.bytes.has_value(), c.read);
        EXPECT_EQ(whole.unfit, c.unfit);
        platform::RegularFile part(c.path.c_str(), 50);
        EXPECT_EQ(part.IsOpen(), c.read);
        EXPECT_EQ(part.Unfit(), c.unfit);
    }
    platform::RegularFile part(small.c_str(), 50);
    char buffer[5];
    EXPECT_EQ(part.Read(buffer, sizeof buffer), 5u);
    EXPECT_EQ(part.Read(buffer, sizeof buffer), 3u);
    EXPECT_EQ(part.Read(buffer, sizeof buffer), 0u);
    // A read up to a limit stops there; a directory is no file at all.
    EXPECT_EQ(platform::ReadRegularFile(large.c_str(), 10).value_or(""), std::string(10, 'x'));
    EXPECT_FALSE(platform::ReadRegularFile(dir.Path().c_str(), 10).has_value());
    EXPECT_TRUE(platform::IsDirectory(dir.Path()));
    EXPECT_FALSE(platform::IsDirectory(small));
    EXPECT_FALSE(platform::SameFile(small, large));
    EXPECT_TRUE(platform::SameFile(dir.File("new/a.json"), dir.Path() + "\\new\\a.json"));
}

// Standard output gets the bytes as written, as on Linux, though the C
// runtime's standard output is in text mode, which puts a carriage return
// before each newline.
TEST(Win32Files, StandardOutputGetsTheBytesAsWritten)
{
    TempDir dir;
    const std::string path = dir.File("stdout.xml");
    std::fflush(stdout);
    const int saved = _dup(_fileno(stdout));
    const int file = _wopen(Native(path).c_str(), _O_WRONLY | _O_CREAT | _O_TRUNC | _O_TEXT, _S_IREAD | _S_IWRITE);
    ASSERT_GE(file, 0);
    _dup2(file, _fileno(stdout));
    _close(file);
    std::string problem;
    const bool written = platform::WriteStandardOutput("<a/>\n<b/>\n", &problem);
    std::fputs("then\n", stdout);
    std::fflush(stdout);
    _dup2(saved, _fileno(stdout));
    _close(saved);
    EXPECT_TRUE(written) << problem;
    // What the program writes itself after it is in text mode again.
    EXPECT_EQ(WideRead(path), "<a/>\n<b/>\nthen\r\n");
}
