// The report reader's samples: those written plainly, as the program writes
// them, are read straight from the text, and must come out exactly as the
// JSON parser reads the same samples written with spaces, which it reads
// itself, whatever they hold and wherever the text's chunks end.
#include "report/ReportReader.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

namespace {

std::string Report(const std::string& samples)
{
    return R"({"format":"x","strokes":[{"device":"d","samples":)" + samples + R"(,"primary":true}],"x":[1,2]})";
}

// The same JSON with a space after every comma and bracket of the samples,
// which no plainly written sample has.
std::string Spaced(const std::string& samples)
{
    std::string out;
    for (const char c : samples) {
        out += c;
        if (c == ',' || c == '[') {
            out += ' ';
        }
    }
    return out;
}

void ExpectSame(const report::ReportText& plain, const report::ReportText& spaced)
{
    EXPECT_EQ(plain.problem, spaced.problem);
    ASSERT_EQ(plain.samples.size(), spaced.samples.size());
    for (std::size_t i = 0; i < plain.samples.size(); ++i) {
        ASSERT_EQ(plain.samples[i].size(), spaced.samples[i].size());
        for (std::size_t k = 0; k < plain.samples[i].size(); ++k) {
            const measure::Sample a = plain.samples[i][k], b = spaced.samples[i][k];
            ASSERT_TRUE(a.tMs == b.tMs && a.x == b.x && a.y == b.y) << "sample " << k;
            ASSERT_EQ(std::signbit(a.tMs), std::signbit(b.tMs)) << "sample " << k;
        }
    }
    EXPECT_EQ(plain.doc, spaced.doc);
}

// Many samples of decimal positions, across several of the source's chunks.
std::string Long(const char* last)
{
    std::ostringstream s;
    s.precision(17);
    s << '[';
    for (int i = 0; i < 20000; ++i) {
        s << '[' << 8 * i << ',' << 960 + (i % 97) / 7.0 << ',' << 100.125 + i % 13 << "],";
    }
    s << last;
    return s.str();
}

}  // namespace

TEST(ReportReader, PlainSamplesReadAsTheParserReadsThem)
{
    const std::string cases[] = {
        "[[8,50,10],[16,50.5,14],[24,-0.25,18]]",
        "[]",
        "[[-0,0,1],[0.1,0.30000000000000004,1e0]]",  // a signed zero; an exponent is the parser's
        "[[123456789012345678901,1,2],[3,4,5]]",     // an integer past what a double holds exactly
        "[[1,2,3],]",
        "[[1,2,3],[1,2]]",
        "[[1,2,3],[1,2,3,4]]",
        "[[01,2,3]]",
        "[[1,2,3],[1,[2],3]]",
        "[[1,2,3],7]",
        "[[1,2,3],[4,5,6]",
        "[[1,2,3]],[4,5,6]]",
        "[[1,2,3],\"x\"]",
        "[[1.,2,3]]",
        "[[-,2,3]]",
        "[[1,2,3] ,[4,5,6]]",
        Long("[1,2,3]]"),
        Long("[1,2]]"),
        Long("]"),
    };
    for (const std::string& samples : cases) {
        SCOPED_TRACE(samples.substr(0, 60));
        const report::ReportText plain = report::ReadReportText(Report(samples));
        ExpectSame(plain, report::ReadReportText(Report(Spaced(samples))));
        std::istringstream stream(Report(samples));
        ExpectSame(report::ReadReport(stream), plain);
    }
}
