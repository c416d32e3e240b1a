// The profile reader over small fixture files (the nodes that are no profile
// file, which Linux has, in ProfileReaderNodesTest.cpp).
#include "settings/ProfileReader.h"

#include <gtest/gtest.h>

#include "platform/Profile.h"
#include "tests/support/TempDir.h"

using testing_support::TempDir;

namespace {

using namespace std::string_literals;

// One lookup in one file. The file is a std::string because some contents hold NULs, at which a
// plain C string would end.
struct Lookup {
    const char* name;
    std::string file;
    const char* section;
    const char* key;
    const char* expected;
};

}  // namespace

// Each lookup passes "-" as the default, so an expected "-" means that no value was found.
TEST(ProfileReader, ValuesAsTheProfileFormatReadsThem)
{
    // The order of the steps shows in some cases. Quotes go before the NUL cut: "x NUL y" in
    // quotes loses its pair and is then cut to x; cutting first would leave a lone quote in front.
    // The first line with a name decides, even one without an equals sign, so "k" before "k=v"
    // gives the default. Likewise the first of two sections of one name hides the second. A line
    // of only NUL must not count, or the unnamed lines before "[]" would be such a first section
    // and hide k.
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
        {"a line without equals takes its name", "[s]\nk\nk=v\n", "s", "k", "-"},
        {"in any case", "[s]\n K \nk=v\n", "s", "k", "-"},
        {"but not before a key of that name", "[s]\nk=v\nk\n", "s", "k", "v"},
        {"nor in another section", "[t]\nk\n[s]\nk=v\n", "s", "k", "v"},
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
        {"NUL cuts a value", "[s]\nk=x\0y\nj=z\n"s, "s", "k", "x"},
        {"lines after a NUL are unaffected", "[s]\nk=x\0y\nj=z\n"s, "s", "j", "z"},
        {"NUL cuts a quoted value after its quotes go", "[s]\nk=\"x\0y\"\n"s, "s", "k", "x"},
        {"NUL cuts a key, its value stays", "[s]\nk\0ey=v\n"s, "s", "k", "v"},
        {"what follows the NUL is no part of the key", "[s]\nk\0ey=v\n"s, "s", "key", "-"},
        {"NUL cuts a section name", "[s\0x]\nk=v\n"s, "s", "k", "v"},
        {"what follows the NUL is no part of the section", "[s\0x]\nk=v\n"s, "sx", "k", "-"},
        {"NUL cuts the name a line without equals takes", "[s]\nk\0x\nk=v\n"s, "s", "k", "-"},
        {"a line holding only NUL is ignored", "\0\n[]\nk=v\n"s, "", "k", "v"},
        {"NUL in a UTF-16 file", "\xFF\xFE[\0s\0]\0\n\0k\0\0\0x\0=\0v\0"s, "s", "k", "v"},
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
        // The reader is made anew for each case, after its file has been written under the shared
        // name.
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
    // The result is TRUE only if at least one name is listed. Names keep their case and their
    // duplicates. An empty name ends the list early, so b after "=2" is missing although it is a
    // proper key.
    const Case cases[] = {
        {"in order, duplicates and empty values included",
         "[s]\nb=1\na=\nb=2\nc\n;d=4\n[t]\ne=5\n",
         {"b", "a", "b"},
         TRUE},
        {"names as written", "[s]\n  Mixed Case =1\n", {"Mixed Case"}, TRUE},
        {"a section without keys", "[s]\n[t]\nx=1\n", {}, FALSE},
        {"a missing section", "[t]\nx=1\n", {}, FALSE},
        {"an empty name ends the list", "[s]\na=1\n=2\nb=3\n", {"a"}, TRUE},
        {"a name cut by NUL is listed cut", "[s]\nDeutsch\0=\nEng\0lish=x\n"s, {"Deutsch", "Eng"}, TRUE},
        {"a line without equals is not listed", "[s]\na=1\nb\nc=2\n", {"a", "c"}, TRUE},
        {"nor is a line of NUL", "[s]\na=1\n\0\nc=2\n"s, {"a", "c"}, TRUE},
        {"a section of lines without equals lists nothing", "[s]\na\nb\n", {}, FALSE},
    };
    TempDir dir;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CProfileReader reader(dir.Write("p.ini", c.file));
        // The array starts with an old entry to show that it is replaced, even when the result is
        // FALSE and no names come back.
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
    // Of the 3000 bytes 2047 are returned; the rest is cut without an error.
    EXPECT_EQ(values.ReadString("s", "k", ""), std::string(2047, 'v'));

    // 1000 names of 17 bytes with their NULs: the list is cut after 16382 bytes,
    // so the last name is cut and ends in two NULs.
    std::string file = "[s]\n";
    // Starting from a twelve-digit number keeps every name at 4 + 12 = 16 bytes, which the sums
    // below depend on.
    for (int i = 0; i < 1000; ++i) {
        file += "name" + std::to_string(100000000000 + i) + "=\n";
    }
    CProfileReader keys(dir.Write("keys.ini", file));
    CStringArray names;
    EXPECT_TRUE(keys.ReadKeyNames("s", names));
    // 963 whole names take 963 * 17 = 16371 bytes. The 11 bytes left hold the start of one more,
    // which makes 964.
    ASSERT_EQ(names.size(), 16382u / 17 + 1);
    EXPECT_EQ(names[0], "name100000000000");
    // The cut name has the index 963, and its first 11 bytes are "name1000000".
    EXPECT_EQ(names.back(), std::string("name100000000963").substr(0, 16382 % 17));

    char buffer[8];
    // With a buffer size of 0 the returned length is 0, although the key has a value.
    EXPECT_EQ(GetPrivateProfileStringA("s", "k", "", buffer, 0, dir.File("long.ini").c_str()), 0u);
    // The default is used for the missing file and loses its trailing blanks. The length returned
    // does not count the NUL.
    EXPECT_EQ(GetPrivateProfileStringA("x", "k", "def   ", buffer, sizeof buffer, "/nonexistent"), 3u);
    EXPECT_STREQ(buffer, "def");
}

namespace {

// A file whose line `line` begins `at` bytes before the read limit, after a
// header and a padding key, and is followed by one more key. With `utf16`,
// every part is written as UTF-16LE after a byte-order mark.
std::string FileCutInside(std::u16string_view line, std::size_t at, bool utf16)
{
    // Writes the low byte first, as UTF-16LE needs. In a narrow file the high byte is dropped, so
    // the text must stay below 0x100 there.
    const auto encode = [utf16](std::u16string_view text) {
        std::string bytes;
        for (char16_t unit : text) {
            bytes += static_cast<char>(unit & 0xFF);
            if (utf16) {
                bytes += static_cast<char>(unit >> 8);
            }
        }
        return bytes;
    };
    std::string lineBytes;
    if (utf16) {
        lineBytes = encode(line);
    } else {
        // The narrow lines are UTF-8 written out as bytes, one unit each.
        for (char16_t unit : line) {
            lineBytes += static_cast<char>(unit);
        }
    }
    std::string file = (utf16 ? "\xFF\xFE"s : ""s) + encode(u"[s]\npad=");
    const std::string end = encode(u"\n");
    // The offset at which the line has to begin, so that exactly `at` of its bytes lie before the
    // limit.
    const std::size_t start = kProfileReadLimit - at;
    const std::size_t unit = utf16 ? 2 : 1;
    // The padding fills what the header, the key and the line end leave free. In UTF-16 all of
    // these take an even number of bytes, so `start` must be even; an odd one would be rounded
    // down and the line would begin a byte early.
    file += encode(std::u16string((start - file.size() - end.size()) / unit, u'x')) + end;
    return file + lineBytes + encode(u"after=1\n");
}

}  // namespace

// A cut line could pass for a complete one with a shorter value, so it is dropped instead of being
// returned in part.
TEST(ProfileReader, TheLineTheReadLimitCutsIsLeftOutWhole)
{
    struct Case {
        const char* name;
        std::u16string line;
        std::size_t at;  // bytes of the line before the limit
        bool utf16;
        const char* value;  // of the key k
        std::vector<std::string> names;
    };
    // A line counts once its end lies before the limit. "k=value" is 7 bytes: at 7 the end is
    // still missing and the line goes, at 8 it stays. A CR alone is such an end, so the LF past
    // the limit is not needed. In UTF-16, k and = take 4 bytes and the surrogate pair 4 more: 6
    // falls between its halves, and 10 is just past the line end.
    const Case cases[] = {
        {"inside the value", u"k=value\n", 4, false, "-", {"pad"}},
        {"inside a UTF-8 character", u"k=\xC3\xA9\xC3\xA9\n", 5, false, "-", {"pad"}},
        {"inside the key", u"key=v\n", 2, false, "-", {"pad"}},
        {"after the value, before its end", u"k=value\n", 7, false, "-", {"pad"}},
        {"between CR and LF", u"k=value\r\n", 8, false, "value", {"pad", "k"}},
        {"after the line's end", u"k=value\n", 8, false, "value", {"pad", "k"}},
        {"inside a UTF-16 value", u"k=value\n", 8, true, "-", {"pad"}},
        {"inside a UTF-16 surrogate pair", u"k=\U0001F600\n", 6, true, "-", {"pad"}},
        {"after a UTF-16 line's end", u"k=\U0001F600\n", 10, true, "\xF0\x9F\x98\x80", {"pad", "k"}},
    };
    TempDir dir;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string file = FileCutInside(c.line, c.at, c.utf16);
        // The cut only happens if the file goes on past the limit.
        ASSERT_GT(file.size(), kProfileReadLimit);
        CProfileReader reader(dir.Write("long.ini", file));
        EXPECT_EQ(reader.ReadString("s", "k", "-"), c.value);
        // The padding is itself longer than the longest value returned, so 2047 of its bytes come
        // back.
        EXPECT_EQ(reader.ReadString("s", "pad", "-"), std::string(2047, 'x')) << "the lines before it are read";
        EXPECT_EQ(reader.ReadString("s", "after", "-"), "-") << "past the limit";
        CStringArray names;
        reader.ReadKeyNames("s", names);
        EXPECT_EQ(names, c.names);
    }
    // A file of just the limit is read whole: its last line counts without an end.
    std::string whole = FileCutInside(u"k=value", 7, false);
    // Cuts the file right after "value", dropping the key that followed. The reader sees the same
    // bytes as in the case "after the value, before its end", but here the file ends too, so the
    // line is complete.
    whole.resize(kProfileReadLimit);
    EXPECT_EQ(CProfileReader(dir.Write("whole.ini", whole)).ReadString("s", "k", "-"), "value");
}
