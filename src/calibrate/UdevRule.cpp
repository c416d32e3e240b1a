/*
 * Turns a saved calibration into a udev rule that sets LIBINPUT_CALIBRATION_MATRIX for one device
 * or one model. ReadSavedCalibration takes the matrix, the error figures and the device's identity
 * from a report; ComposeUdevRule builds the rule's text and file name from the identity and
 * matrix; RulePath settles where it goes, and WriteUdevRule writes it. ReloadCommands gives the
 * commands that make udev take it up. Values from the identity reach the match only after a strict
 * check of their characters, since a quote or pattern character would change what the rule means.
 */
#include "calibrate/UdevRule.h"

#include <cmath>
#include <cstdio>
#include <string_view>

#include "platform/Files.h"

namespace calibrate {

namespace {

bool IsPlainPathCharacter(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
           std::string_view("._:-+/").find(c) != std::string_view::npos;
}

// ID_PATH as udev makes it: where the device is plugged in. A udev match
// treats * ? [ ] | as patterns and a quote ends it, so only a path of plain
// characters is matched by.
bool IsPlainIdPath(std::string_view text)
{
    if (text.empty() || text.size() > 256) {
        return false;
    }
    for (const char c : text) {
        if (!IsPlainPathCharacter(c)) {
            return false;
        }
    }
    return true;
}

// Exactly four hex digits in either case, kept as given, which also rules out quotes and pattern
// characters.
bool IsHexId(std::string_view text)
{
    return text.size() == 4 && text.find_first_not_of("0123456789abcdefABCDEF") == std::string_view::npos;
}

// A number as libinput reads it: a plain decimal, no exponent, no "-0".
std::string MatrixNumber(double value)
{
    char text[512];  // the largest double has 309 digits before its point
    std::snprintf(text, sizeof text, "%.8f", value);
    std::string number = text;
    // Trailing zeros go, but the erasing stops at the point, so 100.00000000 becomes "100." and
    // then "100", and 0.12500000 becomes "0.125".
    number.erase(number.find_last_not_of('0') + 1);
    if (number.back() == '.') {
        number.pop_back();
    }
    // A tiny negative value such as -0.000000001 rounds to -0.00000000, which the trimming leaves
    // as "-0".
    return number == "-0" ? "0" : number;
}

std::string MatrixText(const LibinputMatrix& matrix)
{
    std::string text;
    for (const double value : matrix) {
        if (!text.empty()) {
            text += ' ';
        }
        text += MatrixNumber(value);
    }
    return text;
}

// A part of a file name of the device's stable property: letters, digits,
// dots and dashes, every other character an underscore.
std::string FileNamePart(std::string_view text)
{
    std::string part;
    for (const char c : text) {
        const bool kept =
            (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' || c == '-';
        // For example, pci-0000:00:14.0 becomes pci-0000_00_14.0.
        part += kept ? c : '_';
    }
    return part;
}

// The whole text must stay on one line: a line break in a name would end the comment and let the
// rest be read as a rule. Escaping turns it into \x0a.
std::string CommentLine(const UdevIdentity& identity, const std::string& matchedBy, const RuleComment& comment)
{
    char figures[128];
    std::snprintf(figures, sizeof figures, "largest proof-tap error from %.2f mm to %.2f mm", comment.beforeMm,
                  comment.afterMm);
    return "# Written by " + EscapeDeviceText(comment.program) + " on " + EscapeDeviceText(comment.date) +
           ": the calibration of '" + EscapeDeviceText(identity.name) + "' (" + matchedBy + "), " + figures +
           ". Delete this file to undo it.\n";
}

// What a rule matches the device by.
struct Match {
    std::string clause;     // the rule's match on it
    std::string described;  // for the comment: "ID_PATH ..." or "vendor ..., product ..."
    std::string key;        // for the rule file's name
    bool byModel = false;
};

// ID_PATH comes first because it tells apart two screens of the same model on different ports; the
// calibration then belongs to the port. The vendor and product ids match every unit of the model,
// which byModel records for the caller. With neither usable there is no match, and so no rule.
std::optional<Match> MatchFor(const UdevIdentity& identity)
{
    if (IsPlainIdPath(identity.idPath)) {
        return Match{"ENV{ID_PATH}==\"" + identity.idPath + "\"", "ID_PATH " + identity.idPath,
                     FileNamePart(identity.idPath), false};
    }
    if (IsHexId(identity.vendorId) && IsHexId(identity.productId)) {
        return Match{
            "ENV{ID_VENDOR_ID}==\"" + identity.vendorId + "\", ENV{ID_MODEL_ID}==\"" + identity.productId + "\"",
            "vendor " + identity.vendorId + ", product " + identity.productId,
            identity.vendorId + "-" + identity.productId, true};
    }
    return std::nullopt;
}

// A figure of the report: the largest proof-tap error, as the calibration
// writes it ({"largest", "mean"}), or a number, or a list led by the one meant.
std::optional<double> Figure(const nlohmann::json& calibration, const char* key)
{
    const auto found = calibration.find(key);
    if (found == calibration.end()) {
        return std::nullopt;
    }
    if (found->is_object()) {
        const auto largest = found->find("largest");
        return largest != found->end() && largest->is_number() && std::isfinite(largest->get<double>())
                   ? std::optional<double>(largest->get<double>())
                   : std::nullopt;
    }
    // An empty list stands for itself here and then fails the number test, so front is never
    // called on it.
    const nlohmann::json& value = found->is_array() && !found->empty() ? found->front() : *found;
    if (!value.is_number() || !std::isfinite(value.get<double>())) {
        return std::nullopt;
    }
    return value.get<double>();
}

std::optional<LibinputMatrix> SavedMatrix(const nlohmann::json& calibration)
{
    const auto found = calibration.find("matrix_libinput");
    // The size is checked first, so the loop below can index all six elements.
    if (found == calibration.end() || !found->is_array() || found->size() != 6) {
        return std::nullopt;
    }
    LibinputMatrix matrix{};
    for (std::size_t i = 0; i < 6; ++i) {
        const nlohmann::json& value = (*found)[i];
        if (!value.is_number() || !std::isfinite(value.get<double>())) {
            return std::nullopt;
        }
        matrix[i] = value.get<double>();
    }
    return matrix;
}

bool Refuse(std::string* problem, const std::string& why)
{
    *problem = why;
    return false;
}

// Whether the report's own verdict lets its matrix be kept.
bool Passed(const nlohmann::json& report, std::string* problem)
{
    const auto verdict = report.find("verdict");
    if (verdict == report.end() || (verdict->is_string() && *verdict == "pass")) {
        return true;
    }
    // A verdict that is not text is shown as its JSON, so get is never asked for the wrong type.
    const std::string word = verdict->is_string() ? verdict->get<std::string>() : verdict->dump();
    return Refuse(problem, "its calibration did not pass (verdict " + EscapeDeviceText(word) +
                               "): a matrix is kept only after a passing proof");
}

}  // namespace

std::optional<SavedCalibration> ReadSavedCalibration(const nlohmann::json& report, std::string* problem)
{
    const auto calibration = report.is_object() ? report.find("calibration") : report.end();
    if (!report.is_object() || calibration == report.end() || !calibration->is_object()) {
        *problem = "it holds no calibration (a report of touchtest --calibrate has one)";
        return std::nullopt;
    }
    if (!Passed(report, problem)) {
        return std::nullopt;
    }
    // All three are read before any is judged; the message names the matrix first when both it and
    // a figure are missing.
    const std::optional<LibinputMatrix> matrix = SavedMatrix(*calibration);
    const std::optional<double> before = Figure(*calibration, "before_mm");
    const std::optional<double> after = Figure(*calibration, "after_mm");
    if (!matrix || !before || !after) {
        *problem = std::string("its calibration has no ") +
                   (!matrix ? "\"matrix_libinput\" of 6 finite numbers" : "figures \"before_mm\" and \"after_mm\"");
        return std::nullopt;
    }
    const auto udev = calibration->find("udev");
    // A missing "udev" is passed on as a JSON null, so that ReadUdevIdentity words the problem for
    // both a missing and a malformed object.
    const std::optional<UdevIdentity> identity =
        ReadUdevIdentity(udev == calibration->end() ? nlohmann::json() : *udev, problem);
    if (!identity) {
        return std::nullopt;
    }
    return SavedCalibration{*identity, *matrix, *before, *after};
}

RuleText ComposeUdevRule(const UdevIdentity& identity, const LibinputMatrix& matrix, const RuleComment& comment)
{
    // Checked before any text is made, as printing would otherwise put "inf" or "nan" into the
    // rule.
    for (const double value : matrix) {
        if (!std::isfinite(value)) {
            return {std::nullopt, "the calibration matrix holds a number that is not finite"};
        }
    }
    const std::optional<Match> match = MatchFor(identity);
    if (!match) {
        return {std::nullopt, "udev names the device '" + EscapeDeviceText(identity.name) +
                                  "' by no property a rule can safely match: no plain ID_PATH, and no vendor and "
                                  "product ids of 4 hex digits"};
    }
    UdevRule rule;
    rule.byModel = match->byModel;
    // The name depends only on the match, so calibrating the same device again gives the same file
    // name. Udev takes rules files in the order of their names, and 99 puts this one after those
    // that set the properties it matches.
    rule.fileName = "99-touchtest-calibration-" + match->key + ".rules";
    // The comma-separated matches must all hold before the matrix is assigned. Matching "change"
    // as well as "add" lets the trigger in ReloadCommands apply the rule without replugging the
    // device. An identity matrix is written as "1 0 0 0 1 0".
    rule.text = CommentLine(identity, match->described, comment) +
                "ACTION==\"add|change\", SUBSYSTEM==\"input\", KERNEL==\"event*\", ENV{ID_INPUT_TOUCHSCREEN}==\"1\", " +
                match->clause + ", ENV{LIBINPUT_CALIBRATION_MATRIX}=\"" + MatrixText(matrix) + "\"\n";
    return {rule, {}};
}

// An empty path means the udev rules directory. A trailing slash means a directory even if none
// exists there yet, while without one only an existing directory gets the rule's own file name
// added. Anything else is taken as the full path of the file.
std::string RulePath(const std::string& asked, const UdevRule& rule)
{
    if (asked.empty()) {
        return std::string(kUdevRulesDirectory) + "/" + rule.fileName;
    }
    if (asked.back() == '/') {
        return asked + rule.fileName;
    }
    if (platform::IsDirectory(asked)) {
        return asked + "/" + rule.fileName;
    }
    return asked;
}

bool WriteUdevRule(const std::string& path, const UdevRule& rule, std::string* problem)
{
    return platform::WriteFile(path, rule.text, problem);
}

// Only returns the text, one command a line, and runs nothing. The order matters: udev must reread
// its rules before the trigger sends the change events that apply them.
std::string ReloadCommands()
{
    return "udevadm control --reload\n"
           "udevadm trigger --action=change --subsystem-match=input --property-match=ID_INPUT_TOUCHSCREEN=1\n";
}

}  // namespace calibrate
