// The program's options, taken out of the command line before the screen
// selection sees what remains.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "measure/Limits.h"
#include "measure/PhysicalSize.h"

namespace app {

// The most fingers --contacts may ask for.
constexpr int kMaxCheckContacts = 20;
// How long the check's verdict screen shows without --verdict-seconds.
constexpr double kDefaultVerdictSeconds = 10;

// How long a touch contact may go unheard of before it counts as stuck, without
// --stuck, and the longest --stuck may ask for, in seconds.
constexpr double kDefaultStuckSeconds = 30;
constexpr double kMaxStuckSeconds = 3600;

// The longest --id, in bytes.
constexpr std::size_t kMaxIdBytes = 128;

// What the options ask for.
struct Options {
    bool help = false;
    bool version = false;
    bool listScreens = false;
    std::optional<std::string> language;            // --language NAME; none: the language index's own choice
    std::optional<std::string> report;              // --report FILE; "-" for standard output
    std::optional<measure::Millimetres> panelSize;  // --panel-size; none: the size the screen reports
    measure::Limits limits;                         // the defaults, changed by each --limit
    bool check = false;                             // --check: the guided check
    std::optional<std::string> junit;               // --junit FILE
    std::optional<double> timeoutSeconds;           // --timeout SECONDS
    std::optional<int> contacts;                    // --contacts N; 0 leaves the step out
    std::optional<double> verdictSeconds;           // --verdict-seconds S; 0 waits for a tap
    bool allowMouse = false;                        // --allow-mouse: a mouse or pointer stands in for a finger
    std::optional<std::string> replay;              // --replay REPORT.json
    std::optional<std::string> id;                  // --id TEXT: the panel's serial or the station's run id
    std::optional<double> stuckSeconds;             // --stuck SECONDS: a contact unheard of so long is stuck
    std::optional<double> handsOffSeconds;          // --hands-off SECONDS: the check's hands-off step first
    bool separation = false;                        // --separation: the check's separation step last
    bool coverage = false;                          // --coverage: the check's wipe step after the lines
    // --map-touch[=DEVICE]: the device's id or name; empty for the only direct touch device.
    std::optional<std::string> mapTouch;
    // --write-rule[=FILE]: where the udev rule goes; empty for its own name in /etc/udev/rules.d.
    std::optional<std::string> writeRule;
    std::optional<std::string> from;  // --from REPORT: the saved calibration --write-rule keeps
    bool calibrate = false;             // --calibrate: the calibration from taps
    std::optional<std::string> device;  // --device DEVICE: the touch device to calibrate, its id or name
    bool apply = false;                 // --apply: write the calibrated X matrix for this X session
};

// One option: `--name`, `--name VALUE` or `--name=VALUE` (`--name[=VALUE]` for
// an optional value, which the next argument never is), and its one-letter
// form, if any. A new option is one more row of the table and one more field
// of Options.
struct OptionRow {
    const char* name;       // the long name without its dashes
    char letter;            // `-letter` means the same; 0 for none
    const char* valueName;  // what the value is called in the usage text; null for an option without one
    bool valueOptional;     // the value, if any, only after an equals sign: `--name` or `--name=VALUE`
    const char* help;       // one line for the usage text
    void (*apply)(Options& options, std::string_view value);
    // For an option whose value can be wrong: what is wrong with `value`, in a
    // few words, or nothing; `apply` sees only values it passed.
    std::optional<std::string> (*check)(std::string_view value) = nullptr;
};

// Every option, in the order the usage text lists them.
std::span<const OptionRow> OptionTable();

struct ParsedCommandLine {
    Options options;
    std::vector<std::string> rest;  // every argument that is no option or value of ours, in order
    std::string error;              // a usage error, for one line on stderr; empty when none
    // A value the program cannot use, for one line on stderr without the usage
    // text; empty when none.
    std::string problem;
};

// Takes the options and their values out of `arguments` (the words after the
// program's name). An argument that begins with "--" and a letter must be an
// option of ours; `-h` and `-V` are options too. Every other argument is left,
// in order, for the screen selection: "--2", "-x" and "abc-3" among them.
ParsedCommandLine ParseCommandLine(const std::vector<std::string_view>& arguments);

// Options that do not go together (--junit, --timeout, --contacts, --verdict-seconds, --allow-mouse, --hands-off,
// --separation or --coverage without --check, --check with --replay; --device and --apply without
// --calibrate, the check's own steps with it): a usage error, or empty.
std::string CheckOptionsProblem(const Options& options);

// Outputs that would overwrite each other or the input (--report and --junit
// naming one file, "-" for both among them; --junit naming the report --replay
// reads): a problem for one line, or empty. Files are compared as the file
// system knows them, so that a link or another spelling counts as the same.
std::string OutputsProblem(const Options& options);

// The words of `rest` joined by single spaces: the text the screen selection reads.
std::string JoinArguments(const std::vector<std::string>& rest);

// The usage text, with a line for every option of the table.
std::string UsageText();

// The first lines of the usage text: how the program is called.
std::string UsageSynopsis();

}  // namespace app
