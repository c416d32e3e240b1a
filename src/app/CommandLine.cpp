#include "app/CommandLine.h"

#include <algorithm>
#include <optional>

#include "app/Messages.h"

namespace app {

namespace {

std::string Quoted(std::string_view text);

std::optional<std::string> CheckPanelSize(std::string_view value)
{
    if (measure::ParsePanelSize(value)) {
        return std::nullopt;
    }
    return Quoted(value) + " is no size in mm: WIDTHxHEIGHT, each above 0 and at most 10000";
}

std::optional<std::string> CheckLimit(std::string_view value)
{
    std::string_view problem;
    if (measure::ParseLimitSetting(value, &problem)) {
        return std::nullopt;
    }
    return Quoted(value) + ": " + std::string(problem);
}

std::optional<std::string> CheckReport(std::string_view value)
{
    if (!value.empty()) {
        return std::nullopt;
    }
    return "an empty file name (- writes to standard output)";
}

const OptionSpec kOptions[] = {
    {"language", 0, "NAME", "the quit caption's language: its name in the index, or a locale code (de, zh_TW)",
     [](Options& o, std::string_view v) { o.language = std::string(v); }},
    {"report", 0, "FILE", "when the program ends, write every measurement as JSON to FILE (- for standard output)",
     [](Options& o, std::string_view v) { o.report = std::string(v); }, CheckReport},
    {"panel-size", 0, "WxH", "the panel's size in mm (344.2x193.5), instead of the size the screen reports",
     [](Options& o, std::string_view v) { o.panelSize = measure::ParsePanelSize(v); }, CheckPanelSize},
    {"limit", 0, "NAME=VALUE",
     "change one limit strokes are judged against (accuracy, accuracy_edge, linearity, jitter, jitter_edge, "
     "report_rate, band); repeatable",
     [](Options& o, std::string_view v) {
         if (const std::optional<measure::LimitSetting> setting = measure::ParseLimitSetting(v)) {
             o.limits[setting->limit] = setting->value;
         }
     },
     CheckLimit},
    {"list-screens", 0, nullptr, "list the screens: number, area WxH+X+Y, monitor's name",
     [](Options& o, std::string_view) { o.listScreens = true; }},
    {"help", 'h', nullptr, "show this text and the language index in use",
     [](Options& o, std::string_view) { o.help = true; }},
    {"version", 'V', nullptr, "show the version", [](Options& o, std::string_view) { o.version = true; }},
};

bool IsAsciiLetter(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

const OptionSpec* FindLong(std::string_view name)
{
    for (const OptionSpec& spec : kOptions) {
        if (name == spec.name) {
            return &spec;
        }
    }
    return nullptr;
}

const OptionSpec* FindLetter(std::string_view argument)
{
    if (argument.size() != 2 || argument[0] != '-') {
        return nullptr;
    }
    for (const OptionSpec& spec : kOptions) {
        if (spec.letter != 0 && argument[1] == spec.letter) {
            return &spec;
        }
    }
    return nullptr;
}

std::string Quoted(std::string_view text)
{
    std::string quoted = "'";
    quoted += EscapeForMessage(text);
    return quoted + "'";
}

// Applies the option that `arguments[i]` begins; advances `i` past its value
// when that is the next argument. Returns a usage error, or nothing.
std::string TakeOption(const OptionSpec& spec, std::string_view written, std::optional<std::string_view> inlineValue,
                       const std::vector<std::string_view>& arguments, std::size_t& i, ParsedCommandLine& parsed)
{
    if (!spec.valueName) {
        if (inlineValue) {
            return "option " + Quoted(written) + " takes no value";
        }
        spec.apply(parsed.options, {});
        return {};
    }
    if (!inlineValue) {
        if (i + 1 >= arguments.size()) {
            return "option " + Quoted(written) + " needs a value (" + spec.valueName + ")";
        }
        inlineValue = arguments[++i];
    }
    if (spec.check) {
        if (const std::optional<std::string> problem = spec.check(*inlineValue)) {
            parsed.problem = "option " + Quoted(written) + ": " + *problem;
            return {};
        }
    }
    spec.apply(parsed.options, *inlineValue);
    return {};
}

}  // namespace

std::span<const OptionSpec> OptionTable()
{
    return kOptions;
}

ParsedCommandLine ParseCommandLine(const std::vector<std::string_view>& arguments)
{
    ParsedCommandLine parsed;
    for (std::size_t i = 0; i < arguments.size() && parsed.error.empty() && parsed.problem.empty(); ++i) {
        const std::string_view argument = arguments[i];
        if (const OptionSpec* spec = FindLetter(argument)) {
            parsed.error = TakeOption(*spec, argument, std::nullopt, arguments, i, parsed);
            continue;
        }
        if (argument.size() < 3 || argument.substr(0, 2) != "--" || !IsAsciiLetter(argument[2])) {
            parsed.rest.push_back(std::string(argument));  // for the screen selection
            continue;
        }
        const std::size_t equals = argument.find('=');
        const std::string_view name = argument.substr(2, equals == std::string_view::npos ? equals : equals - 2);
        const OptionSpec* option = FindLong(name);
        if (!option) {
            parsed.error = "unknown option " + Quoted(argument.substr(0, equals));
            continue;
        }
        std::optional<std::string_view> value;
        if (equals != std::string_view::npos) {
            value = argument.substr(equals + 1);
        }
        parsed.error = TakeOption(*option, argument.substr(0, equals), value, arguments, i, parsed);
    }
    return parsed;
}

std::string JoinArguments(const std::vector<std::string>& rest)
{
    std::string joined;
    for (const std::string& word : rest) {
        joined += joined.empty() ? "" : " ";
        joined += word;
    }
    return joined;
}

std::string UsageSynopsis()
{
    return "Usage: touchtest [--language NAME] [--report FILE] [--panel-size WxH] [--limit NAME=VALUE]... [-N]\n"
           "       touchtest --list-screens | --help | --version\n";
}

std::string UsageText()
{
    struct Line {
        std::string left, help;
    };
    std::vector<Line> lines{{"-N", "the screen to cover, counted from 1"}};
    for (const OptionSpec& spec : kOptions) {
        std::string left = spec.letter ? std::string("-") + spec.letter + ", --" : std::string("--");
        left += spec.name;
        if (spec.valueName) {
            left += std::string(" ") + spec.valueName;
        }
        lines.push_back({left, spec.help});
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
        text += "  " + line.left + std::string(width + 2 - line.left.size(), ' ') + line.help + "\n";
    }
    text +=
        "\n"
        "The right button, the Menu key or a touch held still opens a menu: tolerance\n"
        "0.5 % or 1 %, dots or lines, clear, results, measure. C clears.\n"
        "Every stroke is measured in mm against the line it follows. R (or Results)\n"
        "shows the figures of each line; M (or Measure) labels each stroke as it ends.\n"
        "See touchtest(1).\n";
    return text;
}

}  // namespace app
