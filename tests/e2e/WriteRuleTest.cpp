// --write-rule --from, end to end: the real program writes exactly the rule of
// a saved calibration, under the device's own name in a directory or to the
// file named, replacing an old rule whole; a missing directory or a read-only
// target is one line and exit status 4 with nothing written, and a report with
// no passing calibration is one line and exit status 2.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <nlohmann/json.hpp>

#include "calibrate/UdevRule.h"
#include "tests/e2e/XSession.h"
#include "tests/support/TempDir.h"

using namespace e2e;
using testing_support::ReadFile;
using testing_support::TempDir;

namespace {

// The tests expect this status for input the program will not act on: a usage error, an unusable
// report, or a rule file that is the report itself.
constexpr int kRefused = 2;
constexpr int kCouldNotWrite = 4;
// Made from the path in CalibrationReport: each colon of "pci-0000:00:14.0-usb-0:1:1.0" becomes an
// underscore, while dots and hyphens stay.
const std::string kRuleName = "99-touchtest-calibration-pci-0000_00_14.0-usb-0_1_1.0.rules";
// The six numbers all differ, so two of them swapped on the way to the rule would change its text.
const calibrate::LibinputMatrix kMatrix{1.0123, 0.002, -0.0151, -0.001, 0.98, 0.0032};

// A passing report that the tests take as it is or spoil in one respect.
nlohmann::json CalibrationReport()
{
    // The device name carries quotes, a RUN key and a newline. Copied unescaped into the rule's
    // comment, it would end that line and start another.
    const calibrate::UdevIdentity identity{"pci-0000:00:14.0-usb-0:1:1.0", "1a2b", "0c3d",
                                           "Panel\" RUN+=\"/bin/sh\"\n#"};
    return {{"format", "touchtest-report/1"},
            {"verdict", "pass"},
            {"strokes", nlohmann::json::array()},
            {"calibration",
             {{"device", identity.name},
              {"matrix_x11", {1, 0, 0, 0, 1, 0, 0, 0, 1}},
              {"matrix_libinput", kMatrix},
              {"before_mm", {3.1, 2.2}},
              {"after_mm", {0.4, 0.2}},
              {"applied", false},
              {"rule_file", ""},
              {"udev", calibrate::UdevIdentityJson(identity)}}}};
}

// Counts newline characters, so a last line without one is not counted.
long Lines(const std::string& text)
{
    return std::count(text.begin(), text.end(), '\n');
}

// Directory order is unspecified, hence the sort. Comparing the whole listing also shows up a
// temporary file left beside the rule.
std::vector<std::string> Names(const std::string& directory)
{
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(directory)) {
        names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

// The report and the rules have a directory each, so a listing of `rules` shows just what the
// program left there and what the test put there first.
class WriteRule : public ::testing::Test {
protected:
    // Runs --write-rule[=FILE] --from the report; the exit status.
    int Run(const std::string& ruleFile, const nlohmann::json& saved = CalibrationReport(),
            const std::vector<std::string>& wrapper = {})
    {
        // The report is written anew on each call, under the same name. `program` is kept after
        // the run so that a test can read its output.
        const std::string report = reports.Write("calibration.json", saved.dump());
        program = std::make_unique<Program>(
            "",
            std::vector<std::string>{ruleFile.empty() ? "--write-rule" : "--write-rule=" + ruleFile, "--from", report},
            "", wrapper);
        return program->Wait();
    }

    // The rule the report's calibration makes, with the date the file's comment gives.
    std::string ExpectedRule(const std::string& written)
    {
        // The date is that of the run, so it is cut from the written file: the text between " on
        // ", 4 characters long, and ": the calibration".
        const std::size_t on = written.find(" on ") + 4;
        const std::string date = written.substr(on, written.find(": the calibration") - on);
        // This reads the unchanged CalibrationReport, so it fits only runs that used that report.
        // The expected text comes from the project's own composer: equality shows that the program
        // writes what the composer makes, and other checks have to look at the content.
        const std::optional<calibrate::SavedCalibration> saved =
            calibrate::ReadSavedCalibration(CalibrationReport(), &problem);
        const calibrate::RuleText rule = calibrate::ComposeUdevRule(
            saved->identity, saved->matrix, {"touchtest 1.0.0.1", date, saved->beforeMm, saved->afterMm});
        return rule.rule->text;
    }

    TempDir reports;
    TempDir rules;
    std::string problem;
    std::unique_ptr<Program> program;
};

TEST_F(WriteRule, WritesExactlyTheRuleUnderTheDevicesOwnNameAndSaysHowToReloadIt)
{
    // The closing slash marks a directory, and the program picks the file name itself.
    ASSERT_EQ(Run(rules.Path() + "/"), 0) << program->Stderr();
    EXPECT_EQ(Names(rules.Path()), std::vector<std::string>{kRuleName});
    const std::string written = ReadFile(rules.File(kRuleName));
    EXPECT_EQ(written, ExpectedRule(written));
    // One line of comment and one of rule; a raw newline from the device name would make it three.
    EXPECT_EQ(Lines(written), 2) << written;
    // The first and the last occurrence are at the same place, so "RUN" does not appear twice.
    EXPECT_EQ(written.find("RUN"), written.rfind("RUN")) << "only the comment names it, escaped: " << written;
    const std::string out = program->Stdout();
    // The rule is shown on standard output as well as written.
    EXPECT_NE(out.find(written), std::string::npos) << out;
    EXPECT_NE(out.find("udevadm control --reload\n"), std::string::npos) << out;
    EXPECT_NE(out.find("To undo it, delete " + rules.File(kRuleName)), std::string::npos) << out;
    EXPECT_EQ(program->Stderr(), "");
}

TEST_F(WriteRule, WithoutAPlainPathItMatchesTheModelAndSaysSo)
{
    nlohmann::json report = CalibrationReport();
    // With no path to match, the rule falls back on vendor and model, and the file name is built
    // from those two: 1a2b and 0c3d.
    report["calibration"]["udev"]["id_path"] = "";
    ASSERT_EQ(Run(rules.Path(), report), 0) << program->Stderr();
    EXPECT_EQ(Names(rules.Path()), std::vector<std::string>{"99-touchtest-calibration-1a2b-0c3d.rules"});
    const std::string written = ReadFile(rules.File("99-touchtest-calibration-1a2b-0c3d.rules"));
    EXPECT_NE(written.find("ENV{ID_VENDOR_ID}==\"1a2b\", ENV{ID_MODEL_ID}==\"0c3d\""), std::string::npos) << written;
    // A match on the model cannot tell two panels of the same kind apart, so the user has to be
    // told.
    EXPECT_NE(program->Stdout().find("so every panel of the model takes this calibration"), std::string::npos)
        << program->Stdout();
}

TEST_F(WriteRule, ReplacesAnOldRuleWholeAtTheFileNamed)
{
    // The old file is far longer than the new rule. Writing over its start without truncating
    // would leave a tail of '#', and the comparison below would fail.
    const std::string path = rules.Write("60-panel.rules", std::string(100000, '#'));
    ASSERT_EQ(Run(path), 0) << program->Stderr();
    EXPECT_EQ(Names(rules.Path()), std::vector<std::string>{"60-panel.rules"});
    const std::string written = ReadFile(path);
    EXPECT_EQ(written, ExpectedRule(written));
}

TEST_F(WriteRule, AMissingDirectoryIsOneLineAndStatusFourWithNothingWritten)
{
    // The directory does not exist, so the closing slash is what tells the program that a
    // directory is meant.
    const std::string missing = rules.File("rules.d") + "/";
    EXPECT_EQ(Run(missing), kCouldNotWrite);
    EXPECT_EQ(Lines(program->Stderr()), 1) << program->Stderr();
    EXPECT_NE(program->Stderr().find("touchtest: cannot write the udev rule '" + missing + kRuleName + "'"),
              std::string::npos)
        << program->Stderr();
    EXPECT_EQ(program->Stdout(), "");
    // The listing is empty, so the program did not create the missing directory either.
    EXPECT_TRUE(Names(rules.Path()).empty());
}

// A read-only file system where the program may mount one (as root, in a
// mount namespace of its own), a directory the user may not write otherwise.
TEST_F(WriteRule, AReadOnlyTargetIsOneLineAndStatusFourLeavingTheOldRuleAsItWas)
{
    const std::string old = "# the old rule\n";
    const std::string path = rules.Write(kRuleName, old);
    std::vector<std::string> wrapper;
    // Permission bits do not hold root back, so root needs a file system that is really read-only.
    // Whether a mount namespace can be had is tried first, and the test is skipped if not.
    if (geteuid() == 0) {
        if (std::system("unshare -m true 2>/dev/null") != 0) {
            GTEST_SKIP() << "root may write anywhere, and no mount namespace is here to make a read-only file "
                            "system in";
        }
        // The directory is mounted over itself read-only, inside the new namespace, so the test's
        // own view of it stays writable. The last "sh" of the wrapper becomes $0, and what follows
        // it becomes "$@", the command to run. If the mount fails, && keeps the program from
        // starting at all.
        const std::string mount = "mount --bind -o ro " + rules.Path() + " " + rules.Path() + " && exec \"$@\"";
        wrapper = {"unshare", "-m", "sh", "-c", mount, "sh"};
    } else {
        // Without the write bit no file can be created, renamed or removed in the directory;
        // listing it and reading its files still work.
        ASSERT_EQ(chmod(rules.Path().c_str(), 0555), 0);
    }
    EXPECT_EQ(Run(rules.Path(), CalibrationReport(), wrapper), kCouldNotWrite);
    // Gives the permission back so that the directory can be cleaned up. After a run as root it
    // changes nothing that matters.
    chmod(rules.Path().c_str(), 0755);
    EXPECT_EQ(Lines(program->Stderr()), 1) << program->Stderr();
    EXPECT_NE(program->Stderr().find("nothing was written"), std::string::npos) << program->Stderr();
    EXPECT_EQ(Names(rules.Path()), std::vector<std::string>{kRuleName});
    EXPECT_EQ(ReadFile(path), old);
}

TEST_F(WriteRule, NeverReplacesTheReportItReads)
{
    // Run saves the report under this very name before it starts the program, so the rule file and
    // the report are the same file.
    const std::string report = reports.File("calibration.json");
    EXPECT_EQ(Run(report), kRefused);
    EXPECT_EQ(program->Stderr(), "touchtest: the udev rule '" + report +
                                     "' would replace the report it comes from; nothing was written\n");
    // The report must still be there byte for byte, which shows that the refusal came before the
    // file was opened for writing.
    EXPECT_EQ(ReadFile(report), CalibrationReport().dump());
}

TEST_F(WriteRule, ARuleFileNamedWithoutAnEqualsSignIsAUsageError)
{
    const std::string report = reports.Write("calibration.json", CalibrationReport().dump());
    // Started directly because Run joins the file name with an equals sign, and here the two must
    // be separate arguments.
    program = std::make_unique<Program>(
        "", std::vector<std::string>{"--write-rule", rules.File("x.rules"), "--from", report});
    EXPECT_EQ(program->Wait(), kRefused);
    // Compares the first line only, with its newline, so usage text may follow. With no newline at
    // all, npos + 1 wraps to 0 and the empty result fails the comparison.
    EXPECT_EQ(program->Stderr().substr(0, program->Stderr().find('\n') + 1),
              "touchtest: '" + rules.File("x.rules") +
                  "' does not go with --write-rule --from, which shows no screen (a rule file is named as "
                  "--write-rule=FILE)\n");
    EXPECT_TRUE(Names(rules.Path()).empty());
}

// Each case spoils a fresh copy of the good report, and `why` is the part of the message that must
// name the reason.
TEST_F(WriteRule, AReportWithNoPassingCalibrationIsOneLineAndStatusTwo)
{
    nlohmann::json failed = CalibrationReport();
    failed["verdict"] = "fail";
    nlohmann::json none = CalibrationReport();
    none.erase("calibration");
    nlohmann::json short_matrix = CalibrationReport();
    short_matrix["calibration"]["matrix_libinput"] = {1, 0, 0, 0, 1};
    nlohmann::json unmatchable = CalibrationReport();
    // An asterisk is a wildcard in a udev match, so this path cannot stand in a rule as it is. The
    // empty vendor takes away the fallback on the model too.
    unmatchable["calibration"]["udev"]["id_path"] = "pci-0:*";
    unmatchable["calibration"]["udev"]["vendor_id"] = "";
    const struct {
        const char* name;
        nlohmann::json report;
        const char* why;
    } cases[] = {
        {"no stable property", unmatchable, "by no property a rule can safely match"},
        {"failed", failed, "its calibration did not pass (verdict fail)"},
        {"no calibration", none, "it holds no calibration"},
        {"five numbers", short_matrix, "its calibration has no \"matrix_libinput\" of 6 finite numbers"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one rules directory, so the check that it is empty after each run also
        // sets up the next.
        EXPECT_EQ(Run(rules.Path() + "/", c.report), kRefused);
        EXPECT_EQ(Lines(program->Stderr()), 1) << program->Stderr();
        EXPECT_NE(program->Stderr().find(c.why), std::string::npos) << program->Stderr();
        EXPECT_TRUE(Names(rules.Path()).empty());
    }
}

}  // namespace
