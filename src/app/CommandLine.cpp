/*
 * Turns the command line into an Options value by way of one table, kOptions, which also supplies
 * the option list of the help text. ParseCommandLine goes through the arguments in order and stops
 * at the first error; what is no option is kept in `rest`. A value is checked before it is stored,
 * so the storing functions parse it a second time without reporting anything. Whether the options
 * fit together is asked afterwards, on the finished Options, through CheckOptionsProblem and
 * OutputsProblem, which answer with an empty string when they do.
 */
#include "app/CommandLine.h"

#include <algorithm>
#include <optional>

#include "app/Messages.h"
#include "check/Check.h"
#include "measure/Number.h"
#include "platform/Files.h"

namespace app {

namespace {

// Declared ahead of its definition because the value checks below build their messages with it.
std::string Quoted(std::string_view text);

// An option's count or time, with or without an exponent.
std::optional<double> OptionNumber(std::string_view text)
{
    return measure::ParseNumber(text, measure::NumberForm::WithExponent);
}

// Sets the pattern for the checks that follow: nothing returned means the value is accepted, a
// string is the reason it is not. The parsed size is thrown away here and parsed again when the
// option is applied.
std::optional<std::string> CheckPanelSize(std::string_view value)
{
    if (measure::ParsePanelSize(value)) {
        return std::nullopt;
    }
    return Quoted(value) + " is no size in mm: WIDTHxHEIGHT, each above 0 and at most 10000";
}

// The parser knows which part of NAME=VALUE is wrong and says so through `problem`, which is read
// only after a failed parse.
std::optional<std::string> CheckLimit(std::string_view value)
{
    std::string_view problem;
    if (measure::ParseLimitSetting(value, &problem)) {
        return std::nullopt;
    }
    return Quoted(value) + ": " + std::string(problem);
}

// Has to accept just what the apply function of --reach can parse, since that one falls back to
// the default reach without a word.
std::optional<std::string> CheckReach(std::string_view value)
{
    if (measure::ParseReach(value)) {
        return std::nullopt;
    }
    return Quoted(value) + " is no distance in mm: a number above 0 and at most 1000";
}

// Shared by the options that name a file to write and those that name a report to read. An empty
// name comes from "--report=" or from an empty shell variable in quotes. Whether the file can be
// opened is not tried here.
std::optional<std::string> CheckReport(std::string_view value)
{
    if (!value.empty()) {
        return std::nullopt;
    }
    return "an empty file name (- writes to standard output)";
}

// Whole seconds or decimals, above 0 and at most a day.
std::optional<std::string> CheckTimeout(std::string_view value)
{
    // The parse must succeed before the range is looked at. 0.5 passes; 0 does not, as a check
    // with no time at all could not be finished.
    if (const std::optional<double> seconds = OptionNumber(value); seconds && *seconds > 0 && *seconds <= 86400) {
        return std::nullopt;
    }
    return Quoted(value) + " is no time in seconds: a number above 0 and at most 86400";
}

// Whole seconds or decimals, from 0 (no closing by itself) to a day.
std::optional<std::string> CheckVerdictSeconds(std::string_view value)
{
    if (const std::optional<double> seconds = OptionNumber(value); seconds && *seconds >= 0 && *seconds <= 86400) {
        return std::nullopt;
    }
    return Quoted(value) + " is no time in seconds: a number from 0 to 86400";
}

// Whole seconds or decimals, above 0 and at most an hour: a contact left in the
// way for longer is no guard at all.
std::optional<std::string> CheckStuck(std::string_view value)
{
    if (const std::optional<double> seconds = OptionNumber(value);
        seconds && *seconds > 0 && *seconds <= kMaxStuckSeconds) {
        return std::nullopt;
    }
    // The 3600 is written out in the text, so it must be changed together with kMaxStuckSeconds.
    return Quoted(value) + " is no time in seconds: a number above 0 and at most 3600";
}

// Whole seconds or decimals, above 0 and at most an hour.
std::optional<std::string> CheckHandsOff(std::string_view value)
{
    if (const std::optional<double> seconds = OptionNumber(value);
        seconds && *seconds > 0 && *seconds <= check::kMaxHandsOffSeconds) {
        return std::nullopt;
    }
    // As with --stuck, the figure in the text has to follow the constant, here
    // check::kMaxHandsOffSeconds.
    return Quoted(value) + " is no time in seconds: a number above 0 and at most 3600";
}

// Takes a number in any form the parser knows, so "1e0" is as good as "1", but it must be whole.
std::optional<std::string> CheckContacts(std::string_view value)
{
    const std::optional<double> n = OptionNumber(value);
    // The range is tested before the cast, because converting a double that does not fit an int is
    // undefined. 2.5 is cut to 2 by the cast, differs from it and is refused.
    if (n && *n >= 0 && *n <= kMaxCheckContacts && *n == static_cast<int>(*n)) {
        return std::nullopt;
    }
    return Quoted(value) + " is no number of contacts: a whole number from 0 to " + std::to_string(kMaxCheckContacts);
}

// The length of the UTF-8 sequence that `text` begins with, its code point in
// `code`; 0 for bytes that are no such sequence (cut short, overlong, a
// surrogate or past U+10FFFF).
std::size_t Utf8Sequence(std::string_view text, char32_t& code)
{
    // Needs at least one byte in `text`, which the loop in CheckId sees to.
    const auto lead = static_cast<unsigned char>(text[0]);
    // The first byte alone gives the length. 0x80 to 0xbf only continue a sequence, 0xc0 and 0xc1
    // could begin nothing but overlong forms, and from 0xf5 on the code point would lie past
    // U+10FFFF, so all of these give 0.
    const std::size_t length = lead < 0x80                   ? 1
                               : lead >= 0xc2 && lead < 0xe0 ? 2
                               : lead >= 0xe0 && lead < 0xf0 ? 3
                               : lead >= 0xf0 && lead < 0xf5 ? 4
                                                             : 0;
    // Comparing with the bytes left keeps the loop below inside `text` when a sequence is cut
    // short at its end.
    if (length == 0 || length > text.size()) {
        return 0;
    }
    // The mask strips the length bits from the first byte: for three bytes 0x7f >> 3 is 0x0f. E2
    // 82 AC thus starts at 2, becomes 0x82 with the second byte and 0x20AC, the euro sign, with
    // the third.
    code = length == 1 ? lead : lead & (0x7f >> length);
    for (std::size_t i = 1; i < length; ++i) {
        const auto next = static_cast<unsigned char>(text[i]);
        if ((next & 0xc0) != 0x80) {
            return 0;
        }
        code = (code << 6) | (next & 0x3f);
    }
    // Indexed by length: the smallest code point that needs so many bytes. E0 80 80 decodes to 0,
    // below 0x800, and is refused as overlong. The entry for length 0 is never read, as that case
    // has returned already.
    constexpr char32_t kLeast[] = {0, 0, 0x80, 0x800, 0x10000};
    const bool fits = code >= kLeast[length] && code <= 0x10ffff && (code < 0xd800 || code > 0xdfff);
    return fits ? length : 0;
}

// Printable UTF-8 of at most kMaxIdBytes: it goes into a file name's
// neighbours, XML attributes and a line on the screen as it stands.
std::optional<std::string> CheckId(std::string_view value)
{
    // The limit counts bytes, not characters: with 128 bytes allowed, 43 characters of three bytes
    // each are one byte too many. The message gives the length instead of the text, which could be
    // very long.
    if (value.empty() || value.size() > kMaxIdBytes) {
        return "an id of 1 to " + std::to_string(kMaxIdBytes) + " bytes, not " + std::to_string(value.size());
    }
    // Steps from one sequence to the next. A length of 0 returns at once, so `at` grows on each
    // round and the loop ends.
    for (std::size_t at = 0; at < value.size();) {
        char32_t code = 0;
        const std::size_t length = Utf8Sequence(value.substr(at), code);
        if (length == 0) {
            return Quoted(value) + " is not UTF-8";
        }
        // Tested on the code point, not on the bytes: U+0085 arrives as C2 85, and the byte 85
        // also occurs inside ordinary letters. The second range takes in DEL and the control
        // characters up to U+009F.
        if (code < 0x20 || (code >= 0x7f && code < 0xa0)) {
            return Quoted(value) + " holds a control character";
        }
        at += length;
    }
    return std::nullopt;
}

// A row is the name, the letter or 0, the name of the value (null for a switch), whether the value
// may be left out, the help text, the function that stores it and, last, the check. A row that
// ends without a check has a null one, and TakeOption then stores the value as it comes. The rows
// are listed in the help in this order, and a new option needs a row here before it can be parsed
// at all.
const OptionRow kOptions[] = {
    {"language", 0, "NAME", false, "the quit caption's language: its name in the index, or a locale code (de, zh_TW)",
     [](Options& o, std::string_view v) { o.language = std::string(v); }},
    {"report", 0, "FILE", false,
     "when the program ends (a check: once its verdict is known), write every measurement as JSON to FILE (- for "
     "standard output)",
     [](Options& o, std::string_view v) { o.report = std::string(v); }, CheckReport},
    {"panel-size", 0, "WxH", false, "the panel's size in mm (344.2x193.5), instead of the size the screen reports",
     [](Options& o, std::string_view v) { o.panelSize = measure::ParsePanelSize(v); }, CheckPanelSize},
    {"limit", 0, "NAME=VALUE", false,
     "change one limit strokes are judged against (accuracy, accuracy_edge, linearity, jitter, jitter_edge, "
     "report_rate, band), or judge the panel's health: the most breaks or gaps it may show (breaks, gaps; judged "
     "only when given), or the farthest apart two contacts may merge in the check's separation step (separation, "
     "mm, 12); repeatable",
     [](Options& o, std::string_view v) {
         // CheckLimit has already reported a setting that does not parse, so a failure is passed
         // over here. Repeated options are applied to the same limits one after the other, in the
         // order given.
         if (const std::optional<measure::LimitSetting> setting = measure::ParseLimitSetting(v)) {
             measure::Apply(o.limits, *setting);
         }
     },
     CheckLimit},
    {"reach", 0, "MM", false,
     "judge a trace against a line only when it lies on average at most MM from it (10); a trace farther from "
     "every line is off the pattern",
     [](Options& o, std::string_view v) { o.limits.reachMm = measure::ParseReach(v).value_or(measure::kReachMm); },
     CheckReach},
    {"check", 0, nullptr, false,
     "run the guided check: lines, taps, a hold and contacts, then PASS or FAIL and exit 0 or 1",
     [](Options& o, std::string_view) { o.check = true; }},
    {"junit", 0, "FILE", false, "with --check or --replay, also write the steps' outcomes as JUnit XML to FILE",
     [](Options& o, std::string_view v) { o.junit = std::string(v); }, CheckReport},
    {"timeout", 0, "SECONDS", false, "with --check, end a check not finished in time (exit status 3)",
     [](Options& o, std::string_view v) { o.timeoutSeconds = OptionNumber(v); }, CheckTimeout},
    {"verdict-seconds", 0, "S", false,
     "with --check, close the verdict screen after S seconds (10; 0 waits for a tap, Enter or Escape)",
     [](Options& o, std::string_view v) { o.verdictSeconds = OptionNumber(v); }, CheckVerdictSeconds},
    {"contacts", 0, "N", false, "with --check, the fingers the contacts step wants down at once (5; 0 leaves it out)",
     [](Options& o, std::string_view v) { o.contacts = static_cast<int>(OptionNumber(v).value_or(0)); }, CheckContacts},
    {"allow-mouse", 0, nullptr, false,
     "with --check, let a mouse or a panel that reports as a pointer stand in for a finger (contacts step out "
     "unless --contacts asks)",
     [](Options& o, std::string_view) { o.allowMouse = true; }},
    {"hands-off", 0, "SECONDS", false,
     "with --check, begin with SECONDS in which no one touches the screen: any contact that lands then is a "
     "ghost and fails the step",
     [](Options& o, std::string_view v) { o.handsOffSeconds = OptionNumber(v); }, CheckHandsOff},
    {"separation", 0, nullptr, false,
     "with --check, end with two fingers pressed together and drawn apart: the least distance the panel kept "
     "them two at is reported, and their merging farther apart than --limit separation=MM (12) fails the step",
     [](Options& o, std::string_view) { o.separation = true; }},
    {"coverage", 0, nullptr, false,
     "with --check, add the wipe step after the lines: every cell of about 5 mm touched, with no break or gap "
     "(fails after 60 s with no newly touched cell)",
     [](Options& o, std::string_view) { o.coverage = true; }},
    {"stuck", 0, "SECONDS", false,
     "a touch contact with no update for SECONDS (30) is stuck: ringed, counted, and no longer in the way of the "
     "next finger",
     [](Options& o, std::string_view v) { o.stuckSeconds = OptionNumber(v); }, CheckStuck},
    {"id", 0, "TEXT", false,
     "the panel's serial or the station's run id (printable UTF-8, at most 128 bytes), for the report and JUnit",
     [](Options& o, std::string_view v) { o.id = std::string(v); }, CheckId},
    {"replay", 0, "REPORT", false, "judge a saved report again with today's limits and any --limit, without a window",
     [](Options& o, std::string_view v) { o.replay = std::string(v); }, CheckReport},
    {"list-screens", 0, nullptr, false, "list the screens (number, area WxH+X+Y, name) and the touch devices",
     [](Options& o, std::string_view) { o.listScreens = true; }},
    {"map-touch", 0, "DEVICE", true,
     "map a touch device (id or name; else the only touch screen) to screen N, for this X session",
     [](Options& o, std::string_view v) { o.mapTouch = std::string(v); }},
    {"write-rule", 0, "FILE", true,
     "keep a passing calibration for libinput as a udev rule matching the device by ID_PATH (else vendor and "
     "product), written whole or not at all to FILE, or under the device's own name in FILE when it is a "
     "directory (/etc/udev/rules.d)",
     [](Options& o, std::string_view v) { o.writeRule = std::string(v); }},
    {"from", 0, "REPORT", false,
     "with --write-rule, the calibration a saved report holds, so that calibrating itself needs no root",
     [](Options& o, std::string_view v) { o.from = std::string(v); }, CheckReport},
    {"calibrate", 0, nullptr, false,
     "calibrate the touch screen from nine taps, prove it with four more, print its matrix for the X server or "
     "libinput, then PASS or FAIL and exit 0 or 1",
     [](Options& o, std::string_view) { o.calibrate = true; }},
    {"device", 0, "DEVICE", false,
     "with --calibrate, the touch device (id or name, under libinput also its event node or ID_PATH; else the only "
     "touch screen)",
     [](Options& o, std::string_view v) { o.device = std::string(v); }},
    {"apply", 0, nullptr, false,
     "with --calibrate, write the proven X matrix for this X session and read it back (the old one is printed "
     "first)",
     [](Options& o, std::string_view) { o.apply = true; }},
    {"help", 'h', nullptr, false, "show this text and the language index in use",
     [](Options& o, std::string_view) { o.help = true; }},
    {"version", 'V', nullptr, false, "show the version", [](Options& o, std::string_view) { o.version = true; }},
};

// Compares ranges instead of using the C library's test, so the answer does not depend on the
// locale, and a byte above 0x7f, negative where char is signed, is simply no letter.
bool IsAsciiLetter(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

// Wants the whole name in its exact case: "--rep" is not taken for --report. The pointer leads
// into the table, so it stays valid for the whole run.
const OptionRow* FindLong(std::string_view name)
{
    for (const OptionRow& option : kOptions) {
        if (name == option.name) {
            return &option;
        }
    }
    return nullptr;
}

// Takes a dash and one letter, nothing longer, so "-hV" is not read as two options. "-2" has the
// right shape but no row has that letter; it goes on to the screen selection.
const OptionRow* FindLetter(std::string_view argument)
{
    if (argument.size() != 2 || argument[0] != '-') {
        return nullptr;
    }
    for (const OptionRow& option : kOptions) {
        if (option.letter != 0 && argument[1] == option.letter) {
            return &option;
        }
    }
    return nullptr;
}

// User text reaches the messages of this file through here, so that it is escaped in each of them
// the same way.
std::string Quoted(std::string_view text)
{
    std::string quoted = "'";
    quoted += EscapeForMessage(text);
    return quoted + "'";
}

// Applies the option that `arguments[i]` begins; advances `i` past its value
// when that is the next argument. Returns a usage error, or nothing.
std::string TakeOption(const OptionRow& option, std::string_view written, std::optional<std::string_view> inlineValue,
                       const std::vector<std::string_view>& arguments, std::size_t& i, ParsedCommandLine& parsed)
{
    // Asked first, because such a row has a value name too and would otherwise swallow the next
    // argument. In "--map-touch -2" the "-2" therefore stays the screen. Without "=" the value
    // stored is an empty string, which still marks the option as given.
    if (option.valueOptional) {
        option.apply(parsed.options, inlineValue.value_or(""));
        return {};
    }
    if (!option.valueName) {
        // A switch refuses even "--check=", since an empty value after "=" is a value that was
        // given.
        if (inlineValue) {
            return "option " + Quoted(written) + " takes no value";
        }
        option.apply(parsed.options, {});
        return {};
    }
    if (!inlineValue) {
        if (i + 1 >= arguments.size()) {
            return "option " + Quoted(written) + " needs a value (" + option.valueName + ")";
        }
        // The next argument is taken whatever it looks like, so "--report -" works. The caller's
        // index moves with it, which keeps the value from being read as an argument of its own.
        inlineValue = arguments[++i];
    }
    if (option.check) {
        if (const std::optional<std::string> problem = option.check(*inlineValue)) {
            // A value that does not hold goes into `problem`, while a misuse of the option itself
            // is returned as an error. Both stop the parse, and the option is not stored.
            parsed.problem = "option " + Quoted(written) + ": " + *problem;
            return {};
        }
    }
    option.apply(parsed.options, *inlineValue);
    return {};
}

}  // namespace

// The table lasts as long as the program, so the span may be kept.
std::span<const OptionRow> OptionTable()
{
    return kOptions;
}

// Only looks at each option by itself, so a contradiction such as --check with --replay gets
// through here and is left to CheckOptionsProblem. After an error or a problem the options hold
// what was read before it.
ParsedCommandLine ParseCommandLine(const std::vector<std::string_view>& arguments)
{
    ParsedCommandLine parsed;
    for (std::size_t i = 0; i < arguments.size() && parsed.error.empty() && parsed.problem.empty(); ++i) {
        const std::string_view argument = arguments[i];
        // Letters go first: the test for long options below would put "-h" among the other words.
        // They have no way to carry a value of their own, hence the nullopt.
        if (const OptionRow* option = FindLetter(argument)) {
            parsed.error = TakeOption(*option, argument, std::nullopt, arguments, i, parsed);
            continue;
        }
        // A long option is two dashes and a letter. Anything else, such as "-2", "--" or a bare
        // word, is kept in its order for the screen selection to accept or refuse.
        if (argument.size() < 3 || argument.substr(0, 2) != "--" || !IsAsciiLetter(argument[2])) {
            parsed.rest.push_back(std::string(argument));  // for the screen selection
            continue;
        }
        // The first "=" divides name and value, so "--limit=jitter=2" gives the name "limit" and
        // the value "jitter=2".
        const std::size_t equals = argument.find('=');
        // The count leaves out the two dashes: in "--report=a.json" the "=" is at 8 and the name
        // is the 6 characters from 2 on. Without "=" npos takes all the rest.
        const std::string_view name = argument.substr(2, equals == std::string_view::npos ? equals : equals - 2);
        const OptionRow* option = FindLong(name);
        if (!option) {
            // The message shows the option as far as the "=", without a value that may be long.
            parsed.error = "unknown option " + Quoted(argument.substr(0, equals));
            continue;
        }
        std::optional<std::string_view> value;
        // An "=" with nothing after it gives an empty value, not a missing one, so "--report=" is
        // refused by its check and does not take the next argument.
        if (equals != std::string_view::npos) {
            value = argument.substr(equals + 1);
        }
        parsed.error = TakeOption(*option, argument.substr(0, equals), value, arguments, i, parsed);
    }
    return parsed;
}

namespace {

// --write-rule or --from where they do not belong: a usage error, or empty.
std::string WriteRuleOptionsProblem(const Options& options)
{
    // From here on --from implies --write-rule, which is why the last test can ask for --from
    // alone.
    if (options.from && !options.writeRule) {
        return "option '--from' goes with --write-rule";
    }
    if (options.writeRule && !options.from && !options.calibrate) {
        return "option '--write-rule' goes with --calibrate or --from REPORT";
    }
    if (options.from) {
        // Names one option that has no use when a saved report is only turned into a rule. With
        // several given, the first in this order is named: --check before --report.
        const char* unused = options.check       ? "check"
                             : options.replay    ? "replay"
                             : options.mapTouch  ? "map-touch"
                             : options.report    ? "report"
                             : options.junit     ? "junit"
                             : options.panelSize ? "panel-size"
                             : options.id        ? "id"
                             : options.language  ? "language"
                                                 : nullptr;
        if (unused) {
            return std::string("option '--") + unused + "' does not go with --write-rule --from";
        }
    }
    return {};
}

// --calibrate runs alone: neither with a check, a replay nor a mapping, and
// its own options go with it only.
std::string CalibrateOptionsProblem(const Options& options)
{
    // Without --calibrate its own options would be dropped silently, so they are an error;
    // --device is named when both are there.
    if (!options.calibrate && (options.device || options.apply)) {
        return std::string("option '--") + (options.device ? "device" : "apply") + "' goes with --calibrate";
    }
    if (!options.calibrate) {
        return {};
    }
    // --report is not in this list, since a calibration writes one; --junit is, as only the steps
    // of a check or a replay go into it.
    const char* other = options.check      ? "check"
                        : options.replay   ? "replay"
                        : options.mapTouch ? "map-touch"
                        : options.junit    ? "junit"
                                           : nullptr;
    if (other) {
        return std::string("--calibrate and --") + other + " do not go together";
    }
    return {};
}

}  // namespace

// Returns the first conflict found, so the order of the tests settles which message the user sees
// when there are several.
std::string CheckOptionsProblem(const Options& options)
{
    if (std::string problem = WriteRuleOptionsProblem(options); !problem.empty()) {
        return problem;
    }
    if (options.check && options.replay) {
        return "--check and --replay do not go together";
    }
    if (const std::string problem = CalibrateOptionsProblem(options); !problem.empty()) {
        return problem;
    }
    // --timeout, --verdict-seconds and --allow-mouse serve both guided modes. The options for the
    // steps of a check, such as --contacts and --coverage, are refused with --calibrate as well.
    const bool guided = options.check || options.calibrate;
    if (!options.check && ((!guided && (options.timeoutSeconds || options.verdictSeconds || options.allowMouse)) ||
                           options.contacts || options.handsOffSeconds || options.separation || options.coverage)) {
        const char* name = options.timeoutSeconds    ? "timeout"
                           : options.contacts        ? "contacts"
                           : options.verdictSeconds  ? "verdict-seconds"
                           : options.allowMouse      ? "allow-mouse"
                           : options.handsOffSeconds ? "hands-off"
                           : options.coverage        ? "coverage"
                                                     : "separation";
        return std::string("option '--") + name + "' goes with --check";
    }
    // With --calibrate this is not reached, because CalibrateOptionsProblem has already refused
    // --junit.
    if (!options.check && !options.replay && options.junit) {
        return "option '--junit' goes with --check or --replay";
    }
    if (options.replay) {
        // A replay judges the saved report again: it shows no screen and writes no report.
        const char* unused = options.report      ? "report"
                             : options.panelSize ? "panel-size"
                             : options.id        ? "id"
                             : options.language  ? "language"
                                                 : nullptr;
        if (unused) {
            return std::string("option '--") + unused + "' does not go with --replay";
        }
    }
    return {};
}

namespace {

// Whether two of the program's outputs land in one place; "-" is standard output.
bool SameOutput(const std::string& a, const std::string& b)
{
    // "-" is settled as text, so that standard output is never compared with a file as if it were
    // a path. Two dashes are the same place; a dash and a file are not.
    if (a == "-" || b == "-") {
        return a == b;
    }
    return platform::SameFile(a, b);
}

}  // namespace

// Two results written to one place would overwrite or mix with each other. Paths are compared
// through platform::SameFile and not as text, since one file can be spelled in several ways.
std::string OutputsProblem(const Options& options)
{
    if (options.report && options.junit && SameOutput(*options.report, *options.junit)) {
        return "options '--report' and '--junit' name the same file " + Quoted(*options.junit);
    }
    // Writing the JUnit file would destroy the report being judged. Standard output is left out,
    // as nothing is overwritten there.
    if (options.replay && options.junit && *options.junit != "-" &&
        platform::SameFile(*options.replay, *options.junit)) {
        return "option '--junit' names the report that '--replay' reads " + Quoted(*options.junit);
    }
    return {};
}

// Puts one space between words and none at the ends: "-" and "2" become "- 2". An empty list gives
// an empty string.
std::string JoinArguments(const std::vector<std::string>& rest)
{
    std::string joined;
    for (const std::string& word : rest) {
        joined += joined.empty() ? "" : " ";
        joined += word;
    }
    return joined;
}

// Ends with a line break, so UsageText can put its next paragraph straight after it. A new option
// does not appear here by itself, unlike in the list made from kOptions.
std::string UsageSynopsis()
{
    return "Usage: touchtest [--language NAME] [--report FILE] [--panel-size WxH] [--limit NAME=VALUE]... [-N]\n"
           "       touchtest --check [--junit FILE] [--timeout SECONDS] [--contacts N] [--allow-mouse] "
           "[--hands-off SECONDS] [--coverage] [--separation] [--report FILE] ... [-N]\n"
           "       touchtest --replay REPORT [--limit NAME=VALUE]... [--junit FILE]\n"
           "       touchtest --calibrate [--device DEVICE] [--apply | --write-rule[=FILE]] [--timeout SECONDS] "
           "[--allow-mouse] "
           "[--report FILE] ... [-N]\n"
           "       touchtest --map-touch[=DEVICE] [-N]\n"
           "       touchtest --write-rule[=FILE] --from REPORT\n"
           "       touchtest --list-screens | --help | --version\n";
}

namespace {

// The one table of exit statuses, for every mode, as the README and the man page give it.
std::string ExitStatusTable()
{
    // The statuses are returned from several places, among them the constants in
    // CalibrateCommand.cpp; a change to one has to be made here too.
    return "Exit status:\n"
           "  0  a normal end (a free session's, by the user or by a signal), or PASS\n"
           "  1  FAIL (--check, --replay, --calibrate: also a calibration refused), or a\n"
           "     free session's report could not be written\n"
           "  2  a usage error: the command line is wrong (or the file --replay reads is\n"
           "     no report, or --map-touch changes nothing, or the report --from reads\n"
           "     holds no passing calibration, or no udev rule can match its device)\n"
           "  3  a check aborted, timed out or interrupted (SIGTERM, SIGINT, SIGHUP), or a\n"
           "     replayed report whose verdict is incomplete\n"
           "  4  could not run: no display, no screen of the number given (--check,\n"
           "     --map-touch, --calibrate), the display lost, a check's or a calibration's\n"
           "     results could not be written, no device to calibrate or --apply not\n"
           "     taken, or the udev rule could not be written (--write-rule)\n";
}

// What the menu and the keys do, and the guided modes, after the options.
std::string MenuAndModesText()
{
    // The line breaks at both ends set this part off from the option list before it and the exit
    // statuses after it.
    return "\n"
           "The right button, the Menu key or a touch held still opens a menu: tolerance\n"
           "0.5 % or 1 %, dots or lines, clear, results, measure, coverage. C clears.\n"
           "Every stroke is measured in mm against the line it follows. R (or Results)\n"
           "shows the figures of each line; M (or Measure) labels each stroke as it ends.\n"
           "G (or Coverage) tints the cells of about 5 mm that touches reached and marks\n"
           "breaks, gaps and blips; G, Escape, a click or a tap hides it and redraws the\n"
           "strokes.\n"
           "--check walks through every line, nine crossings, a 3 s hold and the contacts;\n"
           "Backspace goes back a step, Escape twice aborts. --calibrate asks for nine\n"
           "taps, fits the correction, proves it with four more taps and prints the\n"
           "matrix for the form this session uses (X server or libinput).\n"
           "\n";
}

}  // namespace

// Builds the option list in two passes, as the width of the left column is known only when each
// entry has been put together.
std::string UsageText()
{
    struct Line {
        std::string left, help;
    };
    // The screen number is no row of kOptions, because the parser leaves it in `rest`, so its line
    // is added by hand.
    std::vector<Line> lines{{"-N", "the screen to cover, counted from 1"}};
    for (const OptionRow& option : kOptions) {
        // An option with a letter starts as "-h, --help"; the others start with the two dashes,
        // not indented to line up with it.
        std::string left = option.letter ? std::string("-") + option.letter + ", --" : std::string("--");
        left += option.name;
        if (option.valueName) {
            left +=
                option.valueOptional ? std::string("[=") + option.valueName + "]" : std::string(" ") + option.valueName;
        }
        lines.push_back({left, option.help});
    }
    std::size_t width = 0;
    for (const Line& line : lines) {
        width = std::max(width, line.left.size());
    }
    std::string text = UsageSynopsis() +
                       "Covers screen N (1 for the first, the default) with a test pattern for touch screens.\n"
                       "Touch or drag to draw; the white box at the bottom right quits when tapped.\n"
                       "Escape clears the drawing, or quits when nothing is drawn.\n"
                       "\n";
    for (const Line& line : lines) {
        // No entry is longer than `width`, so the unsigned subtraction cannot wrap and at least
        // two spaces remain. The longest is "--map-touch[=DEVICE]" with 20 characters; "-h,
        // --help" with 10 gets 12 spaces, and each help text begins after 24 columns.
        text += "  " + line.left + std::string(width + 2 - line.left.size(), ' ') + line.help + "\n";
    }
    text += MenuAndModesText() + ExitStatusTable() + "See touchtest(1).\n";
    return text;
}

}  // namespace app
