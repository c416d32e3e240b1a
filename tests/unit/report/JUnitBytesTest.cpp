// The JUnit writer's bytes on every platform: the documents are the XML
// library's (their digests, which the Linux build checks against the library
// itself), and times and escapes read the same.
#include <gtest/gtest.h>

#include <string>

#include "report/JUnit.h"
#include "tests/unit/report/JUnitCases.h"

namespace {

using namespace testing_support;

TEST(JUnitBytes, DocumentsAreTheLibrarysBytesOnEveryPlatform)
{
    ASSERT_EQ(kHostileDigests.size(), kHostile.size());
    for (std::size_t i = 0; i < kHostile.size(); ++i) {
        SCOPED_TRACE(testing::PrintToString(kHostile[i].substr(0, 60)));
        EXPECT_EQ(Fnv1a(report::JunitXml(HostileSuite(kHostile[i]))), kHostileDigests[i]);
    }
}

TEST(JUnitBytes, TimesAreDecimalSecondsToTheMillisecond)
{
    EXPECT_EQ(report::JunitSeconds(0), "0.000");
    EXPECT_EQ(report::JunitSeconds(12.0344), "12.034");
    EXPECT_EQ(report::JunitSeconds(1.5), "1.500");
    EXPECT_EQ(report::JunitSeconds(86400), "86400.000");
    EXPECT_EQ(report::JunitSeconds(-0.002), "0.000");  // a clock set back never gives a negative time
}

TEST(JUnitBytes, EscapesWhatTheQuotesAndLinesNeed)
{
    EXPECT_EQ(report::EscapeXmlAttribute("a&<>\"'\r\n\tz"), "a&amp;&lt;&gt;&quot;'&#13;&#10;&#9;z");
    EXPECT_EQ(report::EscapeXmlText("a&<>\"'\r\n\tz"), "a&amp;&lt;&gt;\"'&#13;\n\tz");
}

}  // namespace
