// The profile reader over small fixture files, and over files that are not
// profile files at all.
#include "settings/ProfileReader.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/Profile.h"
#include "tests/support/TempDir.h"

using testing_support::TempDir;

namespace {

using namespace std::string_literals;

struct Lookup {
    const char* name;
    std::string file;
    const char* section;
    const char* key;
    const char* expected;
};

}  // namespace

TEST(ProfileReader, ValuesAsTheProfileFormatReadsThem)
{
    const Lookup cases[] = {
        {"plain", "[s]\nk=v\n", "s", "k", "v"},
        {"last line without an end", "[s]\nk=v", "s", "k", "v"},
        {"CR LF and lone CR", "[a]\r\nx=1\r[s]\rk=v\r\n", "s", "k", "v"},
        {"case of ASCII names ignored", "[Sec]\nKey=v\n", "sEC", "kEY", "v"},
        {"case of other letters kept", "[\xC3\x84]\nk=v\n", "\xC3\xA4", "k", "-"},
        {"blanks trimmed around names and values", "  [ s \t]  \n \t k \x1A = \v v w \f\n", " s ", " k\t", "v w"},
        {"header name runs to the last bracket", "[a]b] tail\nk=v\n", "a]b", "k", "v"},
        {"unclosed header is no header", "[s]\n[open\nk=v\n", "s", "k", "v"},
        {"value keeps later equals signs", "[s]\nk=a=b\n", "s", "k", "a=b"},
        {"a line without equals is no key", "[s]\nk\n", "s", "k", "-"},
        {"lines before any header are in the section named \"\"", "k=v\n[s]\n", "", "k", "v"},
        {"quotes lose one pair", "[s]\nk=\"a\"b\"\n", "s", "k", "a\"b"},
        {"single quotes too, blanks inside stay", "[s]\nk= ' a ' \n", "s", "k", " a "},
        {"mismatched quotes stay", "[s]\nk=\"x'\n", "s", "k", "\"x'"},
        {"a lone quote stays", "[s]\nk=\"\n", "s", "k", "\""},
        {"no comments after a value", "[s]\nk=abc ; x\n", "s", "k", "abc ; x"},
        {"a comment line is no key", "[s]\n;k=v\n", "s", ";k", "-"},
        {"hash is ordinary", "[s]\n#k=v\n", "s", "#k", "v"},
        {"first of duplicate keys", "[s]\nk=1\nk=2\n", "s", "k", "1"},
        {"first of duplicate sections", "[s]\nk=1\n[S]\nk=2\nj=3\n", "s", "j", "-"},
        {"NUL ends the line", "[s]\nk=x\0y\nj=z\n"s, "s", "k", "x"},
        {"lines after a NUL are unaffected", "[s]\nk=x\0y\nj=z\n"s, "s", "j", "z"},
        {"UTF-8 mark", "\xEF\xBB\xBF[s]\nk=v\n", "s", "k", "v"},
        {"UTF-16LE mark", "\xFF\xFE[\0s\0]\0\n\0k\0=\0\xE9\0\n\0"s, "s", "k", "\xC3\xA9"},
        {"UTF-16BE mark", "\xFE\xFF\0[\0s\0]\0\n\0k\0=\xD8\x3D\xDE\x00"s, "s", "k", "\xF0\x9F\x98\x80"},
        {"UTF-16 lone surrogate", "\xFF\xFE[\0s\0]\0\n\0k\0=\0\x00\xD8"s, "s", "k", "\xEF\xBF\xBD"},
        {"invalid UTF-8 passes through", "[s]\nk=\xFF\xFE\x80\n", "s", "k", "\xFF\xFE\x80"},
        {"missing section", "[s]\nk=v\n", "t", "k", "-"},
        {"missing key", "[s]\nk=v\n", "s", "j", "-"},
        {"empty file", "", "s", "k", "-"},
    };
    TempDir dir;
    for (const Lookup& c : cases) {
        SCOPED_TRACE(c.name);
        CProfileReader reader(dir.Write("p.ini", c.file));
        EXPECT_EQ(reader.ReadString(c.section, c.key, "-"), c.expected);
    }
}

TEST(ProfileReader, KeyNamesInFileOrder)
{
    struct Case {
        const char* name;
        std::string file;
        std::vector<std::string> names;
        BOOL found;
    };
    const Case cases[] = {
        {"in order, duplicates and empty values included",
         "[s]\nb=1\na=\nb=2\nc\n;d=4\n[t]\ne=5\n",
         {"b", "a", "b"},
         TRUE},
        {"names as written", "[s]\n  Mixed Case =1\n", {"Mixed Case"}, TRUE},
        {"a section without keys", "[s]\n[t]\nx=1\n", {}, FALSE},
        {"a missing section", "[t]\nx=1\n", {}, FALSE},
        {"an empty name ends the list", "[s]\na=1\n=2\nb=3\n", {"a"}, TRUE},
    };
    TempDir dir;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CProfileReader reader(dir.Write("p.ini", c.file));
        CStringArray names{"left over"};
        EXPECT_EQ(reader.ReadKeyNames("s", names), c.found);
        EXPECT_EQ(names, c.names);
    }
}

TEST(ProfileReader, LimitsCutValuesAndKeyLists)
{
    TempDir dir;
    const std::string longValue(3000, 'v');
    CProfileReader values(dir.Write("long.ini", "[s]\nk=" + longValue + "\n"));
    EXPECT_EQ(values.ReadString("s", "k", ""), std::string(2047, 'v'));

    // 1000 names of 17 bytes with their NULs: the list is cut after 16382 bytes,
    // so the last name is cut and ends in two NULs.
    std::string file = "[s]\n";
    for (int i = 0; i < 1000; ++i) {
        file += "name" + std::to_string(100000000000 + i) + "=\n";
    }
    CProfileReader keys(dir.Write("keys.ini", file));
    CStringArray names;
    EXPECT_TRUE(keys.ReadKeyNames("s", names));
    ASSERT_EQ(names.size(), 16382u / 17 + 1);
    EXPECT_EQ(names[0], "name100000000000");
    EXPECT_EQ(names.back(), std::string("name100000000963").substr(0, 16382 % 17));

    char buffer[8];
    EXPECT_EQ(GetPrivateProfileStringA("s", "k", "", buffer, 0, dir.File("long.ini").c_str()), 0u);
    EXPECT_EQ(GetPrivateProfileStringA("x", "k", "def   ", buffer, sizeof buffer, "/nonexistent"), 3u);
    EXPECT_STREQ(buffer, "def");
}

TEST(ProfileReader, FilesThatAreNoProfileReadAsMissing)
{
    TempDir dir;
    const std::string fifo = dir.File("fifo");
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    const std::string big = dir.File("big.ini");
    {
        FILE* f = fopen(big.c_str(), "w");
        fputs("[s]\nk=v\n", f);
        ASSERT_EQ(ftruncate(fileno(f), 100 * 1024 * 1024), 0);
        fclose(f);
    }
    const std::string paths[] = {dir.Path(), fifo, "/dev/zero", "/dev/null", "/nonexistent/x.ini", ""};
    for (const std::string& path : paths) {
        SCOPED_TRACE(path);
        CProfileReader reader(path);
        EXPECT_EQ(reader.ReadString("s", "k", "-"), "-");
        CStringArray names;
        EXPECT_FALSE(reader.ReadKeyNames("s", names));
    }
    // A large file is read only as far as the limit; what lies there is found.
    CProfileReader large(big);
    EXPECT_EQ(large.ReadString("s", "k", "-"), "v");
}

TEST(ProfileReader, AnUnreadableFileReadsAsMissing)
{
    TempDir dir;
    const std::string path = dir.Write("secret.ini", "[s]\nk=v\n");
    chmod(path.c_str(), 0);
    chmod(dir.Path().c_str(), 0755);
    // Permissions do not bind the superuser: read as an ordinary user then.
    const pid_t child = fork();
    if (child == 0) {
        if (geteuid() == 0 && setuid(65534) != 0) {
            _exit(2);
        }
        CProfileReader reader(path);
        _exit(reader.ReadString("s", "k", "-") == "-" ? 0 : 1);
    }
    int status = 0;
    waitpid(child, &status, 0);
    EXPECT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
}
