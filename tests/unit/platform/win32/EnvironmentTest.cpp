// What the program reads of its environment on Windows, in UTF-8 whatever the
// script: the variables, the current directory (where the language index is
// looked for first), the executable's path and the host's name.
#include <gtest/gtest.h>
#include <windows.h>

#include <filesystem>
#include <string>

#include "platform/Environment.h"
#include "platform/ExecutablePath.h"
#include "tests/support/TempDir.h"

namespace {

const char* const kGreek = "\xce\xb4\xce\xbf\xce\xba\xce\xb9\xce\xbc\xce\xae";  // "δοκιμή"

TEST(Win32Environment, VariablesAreReadAndDefaultedInUtf8)
{
    const std::string name = "TOUCHTEST_\xce\xb4\xce\xbf\xce\xba\xce\xb9\xce\xbc\xce\xae";
    EXPECT_EQ(platform::EnvironmentVariable(name.c_str()), nullptr);
    platform::SetEnvironmentDefault(name.c_str(), kGreek);
    ASSERT_NE(platform::EnvironmentVariable(name.c_str()), nullptr);
    EXPECT_STREQ(platform::EnvironmentVariable(name.c_str()), kGreek);
    // A default leaves a value that is set as it is.
    platform::SetEnvironmentDefault(name.c_str(), "other");
    EXPECT_STREQ(platform::EnvironmentVariable(name.c_str()), kGreek);
    _wputenv_s(L"TOUCHTEST_\u03b4\u03bf\u03ba\u03b9\u03bc\u03ae", L"");  // unset by its UTF-16 name
    EXPECT_EQ(platform::EnvironmentVariable(name.c_str()), nullptr);
}

TEST(Win32Environment, TheCurrentDirectoryIsItsUtf8Path)
{
    testing_support::TempDir dir;
    const std::string inner = dir.File(kGreek);
    const std::filesystem::path wide(std::u8string(inner.begin(), inner.end()));
    ASSERT_TRUE(std::filesystem::create_directory(wide));
    const std::filesystem::path before = std::filesystem::current_path();
    std::filesystem::current_path(wide);
    const std::optional<std::string> cwd = platform::CurrentDirectory();
    std::filesystem::current_path(before);
    ASSERT_TRUE(cwd.has_value());
    EXPECT_EQ(std::filesystem::path(std::u8string(cwd->begin(), cwd->end())), std::filesystem::canonical(wide));
}

TEST(Win32Environment, TheExecutableAndTheHostAreNamed)
{
    const std::string path = platform::ExecutablePath();
    EXPECT_TRUE(std::filesystem::is_regular_file(std::filesystem::path(std::u8string(path.begin(), path.end()))))
        << path;
    EXPECT_NE(path.find("windows_unit_tests.exe"), std::string::npos) << path;
    EXPECT_FALSE(platform::HostName().empty());
}

}  // namespace
