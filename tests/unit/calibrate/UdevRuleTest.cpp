// The udev rule that keeps a calibration: its whole text, what it matches a
// device by (never by text the device chose), the numbers as libinput reads
// them, where it is written, and the saved calibration it is made from.
#include <gtest/gtest.h>

#include "calibrate/UdevRule.h"
#include "tests/support/TempDir.h"

namespace {

using calibrate::UdevIdentity;

// The time and both figures are fixed, so that the rule's comment line can be compared word for
// word.
const calibrate::RuleComment kComment{"touchtest 1.0.0.1", "2026-12-30T18:05:12+01:00", 3.14, 0.42};
// No number here has more than four decimals, so each appears in the rule just as it is written
// here.
const calibrate::LibinputMatrix kShifted{1.0123, 0.002, -0.0151, -0.001, 0.98, 0.0032};

calibrate::RuleText Rule(const UdevIdentity& identity, const calibrate::LibinputMatrix& matrix = kShifted)
{
    return calibrate::ComposeUdevRule(identity, matrix, kComment);
}

// The only test that compares the comment line in full; the table below compares the rule line
// alone.
TEST(UdevRuleText, IsOneCommentLineAndOneRuleMatchingTheDevicesPath)
{
    const calibrate::RuleText rule = Rule({"pci-0000:00:14.0-usb-0:1:1.0", "1a2b", "0c3d", "Panel 10.1"});
    ASSERT_TRUE(rule.rule) << rule.error;
    // Colons of the ID_PATH become underscores in the file name only; the match in the rule keeps
    // them, as udev compares the real value.
    EXPECT_EQ(rule.rule->fileName, "99-touchtest-calibration-pci-0000_00_14.0-usb-0_1_1.0.rules");
    // In a udev rule `==` compares and a single `=` assigns: everything up to ID_PATH picks the
    // device, and the last item sets the property libinput reads.
    EXPECT_EQ(rule.rule->text,
              "# Written by touchtest 1.0.0.1 on 2026-12-30T18:05:12+01:00: the calibration of 'Panel 10.1' (ID_PATH "
              "pci-0000:00:14.0-usb-0:1:1.0), largest proof-tap error from 3.14 mm to 0.42 mm. Delete this file to "
              "undo it.\n"
              "ACTION==\"add|change\", SUBSYSTEM==\"input\", KERNEL==\"event*\", ENV{ID_INPUT_TOUCHSCREEN}==\"1\", "
              "ENV{ID_PATH}==\"pci-0000:00:14.0-usb-0:1:1.0\", "
              "ENV{LIBINPUT_CALIBRATION_MATRIX}=\"1.0123 0.002 -0.0151 -0.001 0.98 0.0032\"\n");
}

// Whatever the device calls itself, the rule's own line is the same: the
// name lives only in the comment, escaped, and a path that is no plain path
// is never matched by.
TEST(UdevRuleText, MatchesByPathElseByVendorAndProductAndNeverByTheName)
{
    const std::string byPath = "ENV{ID_PATH}==\"platform-i2c-0:1\"";
    const std::string byIds = "ENV{ID_VENDOR_ID}==\"1a2b\", ENV{ID_MODEL_ID}==\"0C3D\"";
    // A quote, blank, newline or one of the pattern characters * ? [ ] | makes a path unfit to
    // match by, as udev would read a pattern as more than one device. Such a device falls back to
    // its ids, and without them gets no rule. Both ids must be exactly four hex digits: "1a2" is
    // too short, "zzzz" is not hex, and 0C3D keeps its case. A null file name is not compared.
    const struct {
        UdevIdentity identity;
        std::string match;  // empty: no rule
        const char* fileName;
    } cases[] = {
        {{"platform-i2c-0:1", "", "", "Panel"}, byPath, "99-touchtest-calibration-platform-i2c-0_1.rules"},
        {{"platform-i2c-0:1", "1a2b", "0C3D", "Evil\" RUN+=\"/bin/sh\"\n#"}, byPath, nullptr},
        {{"", "1a2b", "0C3D", "Panel"}, byIds, "99-touchtest-calibration-1a2b-0C3D.rules"},
        {{"pci-0:*", "1a2b", "0C3D", "Panel"}, byIds, nullptr},
        {{"pci-0:1\", RUN+=\"/bin/sh", "1a2b", "0C3D", "Panel"}, byIds, nullptr},
        {{"pci-0 1", "1a2b", "0C3D", "Panel"}, byIds, nullptr},
        {{"pci-0:1\nRUN+=\"x\"", "1a2b", "0C3D", "Panel"}, byIds, nullptr},
        {{"pci-[01]|usb", "1a2b", "0C3D", "Panel"}, byIds, nullptr},
        {{"", "1a2", "0c3d", "Panel"}, "", nullptr},
        {{"", "1a2b", "0c3d\"", "Panel"}, "", nullptr},
        {{"", "zzzz", "0c3d", "Panel"}, "", nullptr},
        {{"pci-0:?", "", "", "Panel"}, "", nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.identity.idPath + " " + c.identity.vendorId + ":" + c.identity.productId);
        const calibrate::RuleText rule = Rule(c.identity);
        if (c.match.empty()) {
            EXPECT_FALSE(rule.rule);
            EXPECT_EQ(rule.error,
                      "udev names the device 'Panel' by no property a rule can safely match: no plain "
                      "ID_PATH, and no vendor and product ids of 4 hex digits");
            continue;
        }
        ASSERT_TRUE(rule.rule) << rule.error;
        const std::string& text = rule.rule->text;
        // The rule line is taken to start after the first newline. If one from the device's name
        // got into the comment unescaped, this would start in the middle of the name and the
        // comparison would fail.
        const std::string ruleLine = text.substr(text.find('\n') + 1);
        EXPECT_EQ(ruleLine,
                  "ACTION==\"add|change\", SUBSYSTEM==\"input\", KERNEL==\"event*\", "
                  "ENV{ID_INPUT_TOUCHSCREEN}==\"1\", " +
                      c.match + ", ENV{LIBINPUT_CALIBRATION_MATRIX}=\"1.0123 0.002 -0.0151 -0.001 0.98 0.0032\"\n");
        // One newline ends the comment and one ends the rule; a third would mean a line that
        // device text had started.
        EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 2);
        if (c.fileName) {
            EXPECT_EQ(rule.rule->fileName, c.fileName);
        }
        // byModel tells that the rule matches by vendor and product, which every panel of the same
        // model shares, and not by the path.
        EXPECT_EQ(rule.rule->byModel, c.match == byIds);
    }
}

TEST(UdevRuleText, NumbersArePlainDecimalsAndNoFiniteMatrixNoRule)
{
    const UdevIdentity identity{"pci-a", "", "", "Panel"};
    // Numbers are rounded to eight decimals: 1/3 gives 0.33333333, while 1e-12 and -2.5e-9 both
    // give 0. A zero loses its minus sign, whether it was -0.0 or came from rounding.
    const calibrate::RuleText rule = Rule(identity, {1.0 / 3, -0.0, 1e-12, -2.5e-9, 123456.75, -1});
    ASSERT_TRUE(rule.rule);
    EXPECT_NE(rule.rule->text.find("=\"0.33333333 0 0 0 123456.75 -1\"\n"), std::string::npos) << rule.rule->text;
    // However large, a number is written whole, and reads back as it was.
    const calibrate::LibinputMatrix huge{1e300, 0, 0, 0, -1.5e300, 0};
    const calibrate::RuleText hugeRule = Rule(identity, huge);
    ASSERT_TRUE(hugeRule.rule);
    const std::string& text = hugeRule.rule->text;
    // The 9 is the length of `MATRIX}="`, so `at` is the first character of the value; the last
    // quote in the text closes it.
    const std::size_t at = text.find("MATRIX}=\"") + 9;
    const std::string numbers = text.substr(at, text.rfind('"') - at);
    // An exponent would show as an e or E, so 1e300 has to be written out with all its 301 digits.
    EXPECT_EQ(numbers.find_first_of("eE"), std::string::npos) << numbers;
    const calibrate::MatrixReading back = calibrate::ParseLibinputMatrix(numbers);
    ASSERT_TRUE(back.matrix) << back.error;
    for (std::size_t i = 0; i < huge.size(); ++i) {
        EXPECT_DOUBLE_EQ((*back.matrix)[i], huge[i]);
    }
    // One bad number among five good ones is enough to refuse the whole matrix.
    for (const double bad : {std::numeric_limits<double>::infinity(), std::numeric_limits<double>::quiet_NaN()}) {
        const calibrate::RuleText refused = Rule(identity, {1, 0, bad, 0, 1, 0});
        EXPECT_FALSE(refused.rule);
        EXPECT_EQ(refused.error, "the calibration matrix holds a number that is not finite");
    }
}

TEST(UdevRulePath, TheFileNamedOrTheRulesOwnNameInADirectory)
{
    // An empty path means udev's own rules directory. The temporary directory is given without a
    // trailing slash and still gets the rule's file name added; a path that ends in a slash counts
    // as a directory and gets no second slash. Any other path is the file itself, and the rule's
    // own name is not used.
    testing_support::TempDir dir;
    const calibrate::UdevRule rule{"99-touchtest-calibration-x.rules", ""};
    EXPECT_EQ(calibrate::RulePath("", rule), "/etc/udev/rules.d/99-touchtest-calibration-x.rules");
    EXPECT_EQ(calibrate::RulePath(dir.Path(), rule), dir.Path() + "/99-touchtest-calibration-x.rules");
    EXPECT_EQ(calibrate::RulePath("/nowhere/rules.d/", rule), "/nowhere/rules.d/99-touchtest-calibration-x.rules");
    EXPECT_EQ(calibrate::RulePath(dir.File("70-mine.rules"), rule), dir.File("70-mine.rules"));
}

// Built anew on each call, so that a test can change its copy without touching another's.
nlohmann::json SavedReport()
{
    return nlohmann::json::parse(R"({"format": "touchtest-report/1", "verdict": "pass", "calibration": {
        "matrix_libinput": [1.01, 0, -0.005, 0, 0.99, 0.004], "before_mm": [3.1, 2.0], "after_mm": 0.4,
        "udev": {"id_path": "pci-a", "vendor_id": "1a2b", "product_id": "0c3d", "name": "Panel"}}})");
}

TEST(SavedCalibration, IsReadFromTheReportsCalibration)
{
    std::string problem;
    const std::optional<calibrate::SavedCalibration> saved = calibrate::ReadSavedCalibration(SavedReport(), &problem);
    ASSERT_TRUE(saved) << problem;
    // The extra parentheses keep the macro from splitting the braced list at its commas. Exact
    // comparison holds because the same decimals give the same doubles in the JSON and here.
    EXPECT_EQ(saved->matrix, (calibrate::LibinputMatrix{1.01, 0, -0.005, 0, 0.99, 0.004}));
    // "before_mm" is a list in the report but one figure here: of [3.1, 2.0] it is 3.1 that comes
    // back. "after_mm" is a plain number there.
    EXPECT_EQ(saved->beforeMm, 3.1);
    EXPECT_EQ(saved->afterMm, 0.4);
    EXPECT_EQ(saved->identity.idPath, "pci-a");
    EXPECT_EQ(saved->identity.name, "Panel");
}

TEST(SavedCalibration, OneThatDidNotPassOrIsIncompleteIsRefusedSayingWhy)
{
    // Each row spoils one member of a report that is otherwise good, so the problem named can only
    // come from that member. A wrong type is refused like a missing member: the text "3" is no
    // figure, and a text as the sixth element spoils a matrix that still has six.
    const struct {
        const char* pointer;   // the member changed, as a JSON pointer
        nlohmann::json value;  // null: removed
        const char* problem;
    } cases[] = {
        {"/verdict", "fail",
         "its calibration did not pass (verdict fail): a matrix is kept only after a passing proof"},
        {"/verdict", "incomplete",
         "its calibration did not pass (verdict incomplete): a matrix is kept only after a "
         "passing proof"},
        {"/calibration", nullptr, "it holds no calibration (a report of touchtest --calibrate has one)"},
        {"/calibration/matrix_libinput", nullptr, "its calibration has no \"matrix_libinput\" of 6 finite numbers"},
        {"/calibration/matrix_libinput/5", "x", "its calibration has no \"matrix_libinput\" of 6 finite numbers"},
        {"/calibration/after_mm", nullptr, "its calibration has no figures \"before_mm\" and \"after_mm\""},
        {"/calibration/before_mm", "3", "its calibration has no figures \"before_mm\" and \"after_mm\""},
        {"/calibration/udev", nullptr, "its calibration has no \"udev\" object naming the device"},
        {"/calibration/udev/id_path", nullptr, "its calibration's \"udev\" has no text \"id_path\""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pointer);
        nlohmann::json report = SavedReport();
        const nlohmann::json::json_pointer at(c.pointer);
        if (c.value.is_null()) {
            // A member is erased through its parent: for "/calibration/udev/id_path" that is the
            // "udev" object and the key "id_path". This way the member is really gone; assigning
            // null would leave the key in place.
            report.at(at.parent_pointer()).erase(at.back());
        } else {
            report[at] = c.value;
        }
        std::string problem;
        EXPECT_FALSE(calibrate::ReadSavedCalibration(report, &problem));
        EXPECT_EQ(problem, c.problem);
    }
}

}  // namespace
