#include "app/CommandLine.h"

#include <gtest/gtest.h>

#include "app/ScreenSelection.h"

using app::ParseCommandLine;

namespace {

app::ParsedCommandLine Parse(std::initializer_list<std::string_view> words)
{
    return ParseCommandLine(std::vector<std::string_view>(words));
}

std::string Rest(const app::ParsedCommandLine& parsed)
{
    return app::JoinArguments(parsed.rest);
}

}  // namespace

TEST(CommandLine, OptionsAreTakenOutAndTheRestKeepsItsOrder)
{
    struct Case {
        std::initializer_list<std::string_view> words;
        const char* language;  // null: none asked for
        bool help, version, list;
        const char* rest;
    };
    const Case cases[] = {
        {{}, nullptr, false, false, false, ""},
        {{"-2"}, nullptr, false, false, false, "-2"},
        {{"--language", "de", "-2"}, "de", false, false, false, "-2"},
        {{"-2", "--language", "de"}, "de", false, false, false, "-2"},
        {{"--language=de", "-2"}, "de", false, false, false, "-2"},
        {{"-2", "--language=de"}, "de", false, false, false, "-2"},
        {{"--language=", "-2"}, "", false, false, false, "-2"},
        {{"--language", "a=b"}, "a=b", false, false, false, ""},
        {{"--language", "-3"}, "-3", false, false, false, ""},  // the value is taken, whatever it looks like
        {{"--language", "x", "--language", "y"}, "y", false, false, false, ""},
        {{"abc-3", "--language", "de", "x"}, "de", false, false, false, "abc-3 x"},
        {{"-h"}, nullptr, true, false, false, ""},
        {{"--help"}, nullptr, true, false, false, ""},
        {{"-V"}, nullptr, false, true, false, ""},
        {{"--version", "-2"}, nullptr, false, true, false, "-2"},
        {{"--list-screens"}, nullptr, false, false, true, ""},
        // Not options of ours: left for the screen selection as they stand.
        {{"--2"}, nullptr, false, false, false, "--2"},
        {{"---x"}, nullptr, false, false, false, "---x"},
        {{"--"}, nullptr, false, false, false, "--"},
        {{"-x"}, nullptr, false, false, false, "-x"},
        {{"-hx"}, nullptr, false, false, false, "-hx"},
        {{"-H"}, nullptr, false, false, false, "-H"},
        {{"-v"}, nullptr, false, false, false, "-v"},
        {{"x--help"}, nullptr, false, false, false, "x--help"},
    };
    for (const Case& c : cases) {
        std::string shown;
        for (std::string_view w : c.words) {
            shown += "[";
            shown += w;
            shown += "]";
        }
        SCOPED_TRACE(shown);
        const app::ParsedCommandLine parsed = Parse(c.words);
        EXPECT_EQ(parsed.error, "");
        EXPECT_EQ(parsed.options.language.has_value(), c.language != nullptr);
        if (c.language && parsed.options.language) {
            EXPECT_EQ(*parsed.options.language, c.language);
        }
        EXPECT_EQ(parsed.options.help, c.help);
        EXPECT_EQ(parsed.options.version, c.version);
        EXPECT_EQ(parsed.options.listScreens, c.list);
        EXPECT_EQ(Rest(parsed), c.rest);
    }
}

TEST(CommandLine, UsageErrorsNameTheArgument)
{
    struct Case {
        std::initializer_list<std::string_view> words;
        const char* error;
    };
    const Case cases[] = {
        {{"--x"}, "unknown option '--x'"},
        {{"-2", "--reprt", "r.json"}, "unknown option '--reprt'"},
        {{"--Help"}, "unknown option '--Help'"},
        {{"--lang=de"}, "unknown option '--lang'"},  // no abbreviations: a typo never means another option
        {{"--language"}, "option '--language' needs a value (NAME)"},
        {{"-2", "--language"}, "option '--language' needs a value (NAME)"},
        {{"--help=yes"}, "option '--help' takes no value"},
        {{"--list-screens="}, "option '--list-screens' takes no value"},
        {{"--x\x1b[2J"}, "unknown option '--x\\x1B[2J'"},
        {{"--a\nb"}, "unknown option '--a\\nb'"},
        {{"--help", "--bogus"}, "unknown option '--bogus'"},  // an error even beside --help
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.error);
        EXPECT_EQ(Parse(c.words).error, c.error);
    }
}

// The measuring options' values: taken when usable, else one problem naming
// the option and the value, and no usage text.
TEST(CommandLine, MeasuringValuesAreTakenOrNamedAsTheProblem)
{
    struct Case {
        std::initializer_list<std::string_view> words;
        const char* problem;  // empty: the value is taken
    };
    const Case cases[] = {
        {{"--panel-size", "344.2x193.5"}, ""},
        {{"--panel-size=10x10000"}, ""},
        {{"--panel-size", "0x0"},
         "option '--panel-size': '0x0' is no size in mm: WIDTHxHEIGHT, each above 0 and at most 10000"},
        {{"--panel-size", "abcx9"},
         "option '--panel-size': 'abcx9' is no size in mm: WIDTHxHEIGHT, each above 0 and at most 10000"},
        {{"--panel-size=-300x200"},
         "option '--panel-size': '-300x200' is no size in mm: WIDTHxHEIGHT, each above 0 and at most 10000"},
        {{"--panel-size", "300x20000"},
         "option '--panel-size': '300x20000' is no size in mm: WIDTHxHEIGHT, each above 0 and at most 10000"},
        {{"--panel-size", "300"},
         "option '--panel-size': '300' is no size in mm: WIDTHxHEIGHT, each above 0 and at most 10000"},
        {{"--limit", "accuracy=0.5"}, ""},
        {{"--limit", "speed=3"}, "option '--limit': 'speed=3': unknown limit name"},
        {{"--limit", "accuracy=abc"}, "option '--limit': 'accuracy=abc': value is not a number"},
        {{"--limit", "accuracy"}, "option '--limit': 'accuracy': not NAME=VALUE"},
        {{"--limit=band=2"}, "option '--limit': 'band=2': value out of range"},
        {{"--limit", "jitter=-1"}, "option '--limit': 'jitter=-1': value out of range"},
        {{"--reach", "20"}, ""},
        {{"--reach=1000"}, ""},
        {{"--reach", "0"}, "option '--reach': '0' is no distance in mm: a number above 0 and at most 1000"},
        {{"--reach", "-5"}, "option '--reach': '-5' is no distance in mm: a number above 0 and at most 1000"},
        {{"--reach", "far"}, "option '--reach': 'far' is no distance in mm: a number above 0 and at most 1000"},
        {{"--reach=1000.5"}, "option '--reach': '1000.5' is no distance in mm: a number above 0 and at most 1000"},
        {{"--stuck", "2"}, ""},
        {{"--stuck=3600"}, ""},
        {{"--stuck", "0.5"}, ""},
        {{"--stuck", "0"}, "option '--stuck': '0' is no time in seconds: a number above 0 and at most 3600"},
        {{"--stuck", "-30"}, "option '--stuck': '-30' is no time in seconds: a number above 0 and at most 3600"},
        {{"--stuck", "long"}, "option '--stuck': 'long' is no time in seconds: a number above 0 and at most 3600"},
        {{"--stuck=3600.5"}, "option '--stuck': '3600.5' is no time in seconds: a number above 0 and at most 3600"},
        {{"--stuck", "1e9"}, "option '--stuck': '1e9' is no time in seconds: a number above 0 and at most 3600"},
        {{"--report", "-"}, ""},
        {{"--report="}, "option '--report': an empty file name (- writes to standard output)"},
        // The first problem is the one named, and nothing after it is taken.
        {{"--limit", "x=1", "--panel-size", "0x0"}, "option '--limit': 'x=1': unknown limit name"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.problem);
        const app::ParsedCommandLine parsed = Parse(c.words);
        EXPECT_EQ(parsed.error, "");
        EXPECT_EQ(parsed.problem, c.problem);
    }
}

TEST(CommandLine, MeasuringOptionsSetWhatTheWindowMeasuresAgainst)
{
    const app::ParsedCommandLine parsed = Parse({"--panel-size=344.2x193.5", "--limit", "accuracy=0.5", "--limit",
                                                 "band=0.9", "--limit=accuracy=0.75", "--report", "out.json", "-2"});
    ASSERT_EQ(parsed.problem, "");
    ASSERT_TRUE(parsed.options.panelSize);
    EXPECT_DOUBLE_EQ(parsed.options.panelSize->width, 344.2);
    EXPECT_DOUBLE_EQ(parsed.options.panelSize->height, 193.5);
    EXPECT_DOUBLE_EQ(parsed.options.limits[measure::Limit::Accuracy], 0.75);  // the last one counts
    EXPECT_DOUBLE_EQ(parsed.options.limits[measure::Limit::Band], 0.9);
    EXPECT_DOUBLE_EQ(parsed.options.limits[measure::Limit::Linearity], measure::Limits{}[measure::Limit::Linearity]);
    EXPECT_EQ(parsed.options.report, "out.json");
    EXPECT_EQ(Rest(parsed), "-2");
    EXPECT_DOUBLE_EQ(parsed.options.limits.reachMm, measure::kReachMm);
    EXPECT_DOUBLE_EQ(Parse({"--reach", "12.5"}).options.limits.reachMm, 12.5);
    EXPECT_EQ(Parse({"--stuck", "2"}).options.stuckSeconds, 2.0);
    EXPECT_FALSE(Parse({"-2"}).options.stuckSeconds);
    EXPECT_FALSE(Parse({"-2"}).options.report);
    EXPECT_FALSE(Parse({"-2"}).options.panelSize);
}

// What remains selects the screen exactly as a command line without the options does.
TEST(CommandLine, TheScreenNumberAfterTheOptions)
{
    struct Case {
        std::initializer_list<std::string_view> words;
        int screens;
        int index;
        bool usable;
    };
    const Case cases[] = {
        {{"--language", "de", "-2"}, 2, 1, true},
        {{"-2", "--language", "de"}, 2, 1, true},
        {{"--language=de"}, 2, 0, true},
        {{"--2", "--language", "de"}, 2, 0, false},
        {{"-x", "-2"}, 2, 0, false},
        {{"abc-3", "--language=de"}, 3, 2, true},
        {{"--language", "-3", "-2"}, 3, 1, true},  // "-3" is the language, not the screen
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(Rest(Parse(c.words)));
        const app::ParsedCommandLine parsed = Parse(c.words);
        ASSERT_EQ(parsed.error, "");
        const app::ScreenChoice choice = app::SelectScreen(Rest(parsed), c.screens);
        EXPECT_EQ(choice.index, c.index);
        EXPECT_EQ(choice.usable, c.usable);
    }
}

// --map-touch takes its device only after an equals sign: the next argument is
// the screen number, or whatever else it is, never the device.
TEST(CommandLine, MapTouchTakesItsDeviceOnlyAfterAnEqualsSign)
{
    struct Case {
        std::initializer_list<std::string_view> words;
        const char* device;  // null: not asked for
        const char* rest;
    };
    const Case cases[] = {
        {{"-2"}, nullptr, "-2"},
        {{"--map-touch"}, "", ""},
        {{"--map-touch", "-2"}, "", "-2"},
        {{"-2", "--map-touch=11"}, "11", "-2"},
        {{"--map-touch=ELAN Touchscreen"}, "ELAN Touchscreen", ""},
        {{"--map-touch", "11"}, "", "11"},
        {{"--map-touch="}, "", ""},
        {{"--map-touch=a=b"}, "a=b", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(Rest(Parse(c.words)));
        const app::ParsedCommandLine parsed = Parse(c.words);
        ASSERT_EQ(parsed.error, "");
        ASSERT_EQ(parsed.options.mapTouch.has_value(), c.device != nullptr);
        if (c.device) {
            EXPECT_EQ(*parsed.options.mapTouch, c.device);
        }
        EXPECT_EQ(Rest(parsed), c.rest);
    }
    EXPECT_EQ(Parse({"--map-touches"}).error, "unknown option '--map-touches'");
    EXPECT_NE(app::UsageText().find("--map-touch[=DEVICE]"), std::string::npos);
    EXPECT_NE(app::UsageSynopsis().find("--map-touch[=DEVICE] [-N]"), std::string::npos);
}

TEST(CommandLine, TheUsageTextListsEveryOption)
{
    const std::string usage = app::UsageText();
    EXPECT_EQ(usage.rfind(app::UsageSynopsis(), 0), 0u);
    for (const app::OptionRow& option : app::OptionTable()) {
        SCOPED_TRACE(option.name);
        EXPECT_NE(usage.find(std::string("--") + option.name), std::string::npos);
        if (option.letter) {
            EXPECT_NE(usage.find(std::string("-") + option.letter + ", --" + option.name), std::string::npos);
        }
    }
}

// --calibrate takes the check's timeout, verdict time and mouse, and its own
// device and --apply; the check's steps, a replay or a mapping do not go with it.
TEST(CommandLine, CalibrateOptionsGoWithItAlone)
{
    struct Case {
        std::initializer_list<std::string_view> words;
        const char* mix;  // empty: they go together
    };
    const Case cases[] = {
        {{"--calibrate", "--device", "11", "--apply", "--timeout", "60", "--allow-mouse", "--verdict-seconds=0",
          "--report", "r.json", "-2"},
         ""},
        {{"--calibrate", "--device=ELAN Touchscreen"}, ""},
        {{"--device", "11"}, "option '--device' goes with --calibrate"},
        {{"--apply"}, "option '--apply' goes with --calibrate"},
        {{"--check", "--apply"}, "option '--apply' goes with --calibrate"},
        {{"--calibrate", "--check"}, "--calibrate and --check do not go together"},
        {{"--calibrate", "--replay", "r.json"}, "--calibrate and --replay do not go together"},
        {{"--calibrate", "--map-touch"}, "--calibrate and --map-touch do not go together"},
        {{"--calibrate", "--junit", "j.xml"}, "--calibrate and --junit do not go together"},
        {{"--calibrate", "--contacts", "3"}, "option '--contacts' goes with --check"},
        {{"--calibrate", "--coverage"}, "option '--coverage' goes with --check"},
        {{"--timeout", "2"}, "option '--timeout' goes with --check"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mix);
        const app::ParsedCommandLine parsed = Parse(c.words);
        ASSERT_EQ(parsed.error, "");
        ASSERT_EQ(parsed.problem, "");
        EXPECT_EQ(app::CheckOptionsProblem(parsed.options), c.mix);
    }
    const app::ParsedCommandLine parsed = Parse({"--calibrate", "--device", "11", "--apply", "-2"});
    EXPECT_TRUE(parsed.options.calibrate);
    EXPECT_EQ(parsed.options.device, "11");
    EXPECT_TRUE(parsed.options.apply);
    EXPECT_EQ(parsed.rest, std::vector<std::string>{"-2"});
}

// The check's options: values checked as the measuring ones are, and options
// that do not go together named as a usage error.
TEST(CommandLine, CheckOptionsAreTakenOrNamedAsTheProblem)
{
    struct Case {
        std::initializer_list<std::string_view> words;
        const char* problem;  // of a value; empty: taken
        const char* mix;      // of the options together; empty: they go together
    };
    const Case cases[] = {
        {{"--check", "--timeout", "2", "--contacts=0", "--junit", "j.xml"}, "", ""},
        {{"--check", "--timeout", "0.5"}, "", ""},
        {{"--check", "--timeout", "0"},
         "option '--timeout': '0' is no time in seconds: a number above 0 and at most 86400",
         ""},
        {{"--check", "--timeout=soon"},
         "option '--timeout': 'soon' is no time in seconds: a number above 0 and at most 86400",
         ""},
        {{"--check", "--contacts", "2.5"},
         "option '--contacts': '2.5' is no number of contacts: a whole number from 0 to 20",
         ""},
        {{"--check", "--contacts", "21"},
         "option '--contacts': '21' is no number of contacts: a whole number from 0 to 20",
         ""},
        {{"--check", "--junit="}, "option '--junit': an empty file name (- writes to standard output)", ""},
        {{"--check", "--verdict-seconds", "0"}, "", ""},
        {{"--check", "--verdict-seconds=86400"}, "", ""},
        {{"--check", "--verdict-seconds", "-1"},
         "option '--verdict-seconds': '-1' is no time in seconds: a number from 0 to 86400",
         ""},
        {{"--check", "--verdict-seconds", "86400.5"},
         "option '--verdict-seconds': '86400.5' is no time in seconds: a number from 0 to 86400",
         ""},
        {{"--check", "--verdict-seconds=later"},
         "option '--verdict-seconds': 'later' is no time in seconds: a number from 0 to 86400",
         ""},
        {{"--check", "--verdict-seconds="},
         "option '--verdict-seconds': '' is no time in seconds: a number from 0 to 86400",
         ""},
        {{"--check", "--hands-off", "2"}, "", ""},
        {{"--check", "--hands-off=3600"}, "", ""},
        {{"--check", "--hands-off", "0.5"}, "", ""},
        {{"--check", "--hands-off", "0"},
         "option '--hands-off': '0' is no time in seconds: a number above 0 and at most 3600",
         ""},
        {{"--check", "--hands-off", "-5"},
         "option '--hands-off': '-5' is no time in seconds: a number above 0 and at most 3600",
         ""},
        {{"--check", "--hands-off", "soon"},
         "option '--hands-off': 'soon' is no time in seconds: a number above 0 and at most 3600",
         ""},
        {{"--check", "--hands-off=3600.5"},
         "option '--hands-off': '3600.5' is no time in seconds: a number above 0 and at most 3600",
         ""},
        {{"--hands-off", "2"}, "", "option '--hands-off' goes with --check"},
        {{"--check", "--separation", "--limit", "separation=8.5"}, "", ""},
        {{"--check", "--separation", "--limit", "separation=0"},
         "option '--limit': 'separation=0': value out of range",
         ""},
        {{"--separation"}, "", "option '--separation' goes with --check"},
        {{"--replay", "r.json", "--limit", "separation=20"}, "", ""},
        {{"--check", "--coverage"}, "", ""},
        {{"--coverage"}, "", "option '--coverage' goes with --check"},
        {{"--timeout", "2"}, "", "option '--timeout' goes with --check"},
        {{"--contacts", "3"}, "", "option '--contacts' goes with --check"},
        {{"--verdict-seconds", "3"}, "", "option '--verdict-seconds' goes with --check"},
        {{"--junit", "j.xml"}, "", "option '--junit' goes with --check or --replay"},
        {{"--replay", "r.json", "--junit", "j.xml", "--limit", "accuracy=0.5"}, "", ""},
        {{"--replay", "r.json", "--check"}, "", "--check and --replay do not go together"},
        {{"--replay", "r.json", "--report", "x.json"}, "", "option '--report' does not go with --replay"},
        {{"--replay", "r.json", "--panel-size", "300x200"}, "", "option '--panel-size' does not go with --replay"},
        {{"--replay", "r.json", "--id", "SN-1"}, "", "option '--id' does not go with --replay"},
        {{"--replay", "r.json", "--language", "de"}, "", "option '--language' does not go with --replay"},
        {{"--write-rule", "--from", "r.json"}, "", ""},
        {{"--write-rule=/etc/udev/rules.d/", "--from=r.json"}, "", ""},
        {{"--write-rule", "--from="}, "option '--from': an empty file name (- writes to standard output)", ""},
        {{"--from", "r.json"}, "", "option '--from' goes with --write-rule"},
        {{"--write-rule"}, "", "option '--write-rule' goes with --calibrate or --from REPORT"},
        {{"--write-rule", "--from", "r.json", "--check"}, "", "option '--check' does not go with --write-rule --from"},
        {{"--write-rule", "--from", "r.json", "--replay", "s.json"},
         "",
         "option '--replay' does not go with --write-rule --from"},
        {{"--write-rule", "--from", "r.json", "--map-touch"},
         "",
         "option '--map-touch' does not go with --write-rule --from"},
        {{"--write-rule", "--from", "r.json", "--report", "x.json"},
         "",
         "option '--report' does not go with --write-rule --from"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.problem + std::string(c.mix));
        const app::ParsedCommandLine parsed = Parse(c.words);
        EXPECT_EQ(parsed.error, "");
        EXPECT_EQ(parsed.problem, c.problem);
        if (parsed.problem.empty()) {
            EXPECT_EQ(app::CheckOptionsProblem(parsed.options), c.mix);
        }
    }
    const app::Options options =
        Parse({"--check", "--timeout=2.5", "--contacts", "4", "--verdict-seconds", "1.5"}).options;
    EXPECT_TRUE(options.check);
    EXPECT_EQ(options.timeoutSeconds, 2.5);
    EXPECT_EQ(options.contacts, 4);
    EXPECT_EQ(options.verdictSeconds, 1.5);
    EXPECT_EQ(Parse({"--check"}).options.verdictSeconds, std::nullopt);
    EXPECT_EQ(Parse({"--check", "--hands-off", "1.5"}).options.handsOffSeconds, 1.5);
    EXPECT_EQ(Parse({"--check"}).options.handsOffSeconds, std::nullopt);
    EXPECT_EQ(Parse({"--write-rule", "--from", "r.json"}).options.writeRule, "");
    EXPECT_EQ(Parse({"--write-rule=rules.d/", "--from", "r.json"}).options.writeRule, "rules.d/");
    EXPECT_EQ(Parse({"--write-rule", "--from", "r.json"}).options.from, "r.json");
    // The rule file is named only after an equals sign: a word after --write-rule is no value of it.
    EXPECT_EQ(Parse({"--write-rule", "x.rules", "--from", "r.json"}).rest, std::vector<std::string>{"x.rules"});
}

// --id goes as it stands into XML attributes and a line on the screen: printable
// UTF-8 of at most 128 bytes, anything else one problem naming what is wrong.
TEST(CommandLine, TheIdIsPrintableUtf8OfAtMost128Bytes)
{
    struct Case {
        std::string value;
        std::string problem;  // empty: taken
    };
    const std::string notUtf8 = "' is not UTF-8";
    const std::string control = "' holds a control character";
    const Case cases[] = {
        {"SN-0042", ""},
        {"run 7 / station \xc3\xa9 \xe2\x82\xac \xf0\x9f\x98\x80", ""},  // two, three and four bytes
        {std::string(128, 'x'), ""},
        {std::string(42, '\xc3') + std::string(1, '\xa9'), notUtf8},  // a lead byte where a follower belongs
        {"", "an id of 1 to 128 bytes, not 0"},
        {std::string(129, 'x'), "an id of 1 to 128 bytes, not 129"},
        {"tab\there", control},
        {"line\nend", control},
        {"esc\x1b[2J", control},
        {"del\x7f", control},
        {"c1 \xc2\x85", control},  // U+0085, next line
        {"bad \xff", notUtf8},
        {"cut \xc3", notUtf8},
        {"overlong \xc0\xaf", notUtf8},
        {"surrogate \xed\xa0\x80", notUtf8},
        {"past \xf4\x90\x80\x80", notUtf8},
        {"lone \x80", notUtf8},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.value.substr(0, 40)));
        const app::ParsedCommandLine parsed = Parse({"--check", "--id", c.value});
        EXPECT_EQ(parsed.error, "");
        if (c.problem.empty()) {
            EXPECT_EQ(parsed.problem, "");
            EXPECT_EQ(parsed.options.id, c.value);
            continue;
        }
        EXPECT_EQ(parsed.problem.rfind("option '--id': ", 0), 0u) << parsed.problem;
        EXPECT_NE(parsed.problem.find(c.problem), std::string::npos) << parsed.problem;
        EXPECT_FALSE(parsed.options.id);
    }
    EXPECT_EQ(Parse({"--id=A B"}).options.id, "A B");
    EXPECT_FALSE(Parse({"--check"}).options.id);
}
