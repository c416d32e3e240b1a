// The JUnit documents the writer's tests write: suites and cases of every
// string a step's name or message could hold, hostile ones included.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "report/JUnit.h"

namespace testing_support {

inline report::JunitCase Case(const std::string& name, const std::string& className,
                              std::optional<std::string> failure = std::nullopt,
                              std::optional<std::string> error = std::nullopt, bool skipped = false,
                              std::optional<double> seconds = std::nullopt)
{
    report::JunitCase test;
    test.name = name;
    test.className = className;
    test.failure = std::move(failure);
    test.error = std::move(error);
    test.skipped = skipped;
    test.seconds = seconds;
    return test;
}

inline report::JunitSuite Suite(const std::string& name, std::vector<report::JunitCase> cases)
{
    report::JunitSuite suite;
    suite.name = name;
    suite.cases = std::move(cases);
    return suite;
}

inline const std::vector<std::string> kHostile = {
    "",
    "line 3: accuracy 3.12 mm, limit 1 mm",
    "a&b<c>d\"e'f",
    "&amp; &#10; <![CDATA[x]]> ]]>",
    "cr\rlf\ntab\tcrlf\r\n",
    std::string("\x01\x02\x08\x0b\x0c\x1b\x1f\x7f", 8),
    "\xc2\x80\xc2\x9f",                                 // C1 controls
    "\xc3\xa9t\xc3\xa9 \xe2\x82\xac \xf0\x9f\x98\x80",  // two, three and four bytes
    "\xef\xbb\xbf\xef\xbf\xbe\xef\xbf\xbf",             // BOM, U+FFFE, U+FFFF
    "bad\xff\xfe x \x80 \xbf",                          // bytes no UTF-8 holds
    "cut \xc3",                                         // a sequence cut short
    "\xed\xa0\x80 surrogate, \xc0\xaf overlong, \xf4\x90\x80\x80 past U+10FFFF",
    std::string("before\0after", 12),  // a C string ends at the NUL
    std::string(5000, '<') + std::string(5000, '\xe9'),
};

// One suite with the text in every field a document has.
inline report::JunitSuite HostileSuite(const std::string& text)
{
    report::JunitSuite suite = Suite(text, {Case(text, "touchtest.check"), Case("failed", text, text),
                                            Case(text, "touchtest.check", std::nullopt, text),
                                            Case(text, text, text, text), Case(text, text, {}, {}, true, 1.5)});
    suite.seconds = 12.25;
    suite.timestamp = text;
    suite.hostname = text;
    suite.properties = {{text, text}, {"id", text}};
    return suite;
}

// The 64-bit FNV-1a digest of the bytes.
inline std::uint64_t Fnv1a(std::string_view bytes)
{
    std::uint64_t digest = 0xcbf29ce484222325u;
    for (const char c : bytes) {
        digest = (digest ^ static_cast<unsigned char>(c)) * 0x100000001b3u;
    }
    return digest;
}

// The digests of the XML library's documents of HostileSuite(kHostile[i]),
// one a string: the writer on any platform is held to the library's bytes
// without the library, which the Linux build alone has.
inline const std::vector<std::uint64_t> kHostileDigests = {
    0xd14ad8262aafacb9u, 0x3b1a7b22a75a9044u, 0x50ca0e3a5a9215c2u, 0x791c3498d7b9ae94u,
    0x62d35cb6b2f66bf4u, 0x2bb90b16deb9ba48u, 0x35a422cd2ecb9504u, 0x6ebe34aac0849154u,
    0x7c0b13bce0c7a272u, 0x3ee78b29d07e9ee2u, 0x5e3c02cc19ee0c42u, 0x2364b20dd9c0ba8cu,
    0x1473c2702b24442cu, 0xd82ba893062a50bcu,
};

}  // namespace testing_support
