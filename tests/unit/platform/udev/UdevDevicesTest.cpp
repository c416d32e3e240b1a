// The touch screens as udev lists them, read from fake udev databases
// (tests/fixtures/udev/*.umockdev): each suite runs under umockdev-run with the
// description its name says (tests/CMakeLists.txt), and goes on from the
// listing to what the calibration makes of it: the device chosen, its current
// matrix, and the rule that would keep a calibration for it.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "calibrate/LibinputDevice.h"
#include "calibrate/UdevRule.h"
#include "platform/UdevDevices.h"

namespace {

// The fake databases must carry exactly this name. It is expected from the listing, quoted in the
// refusals, and used as the name that two screens share.
const std::string kPanelName = "Panelworks USB Touch Controller";
const std::string kUsbScreens = "/sys/devices/pci0000:00/0000:00:14.0/usb1/";

// Without umockdev the listing would read this machine's own devices.
std::vector<platform::UdevTouchScreen> ListFakeScreens()
{
    // EXPECT, because gtest's ASSERT macros need a function returning void. A missing variable
    // marks the test as failed, but the listing below still runs.
    EXPECT_NE(std::getenv("UMOCKDEV_DIR"), nullptr) << "run this test under umockdev-run, as ctest does";
    return platform::ListUdevTouchScreens();
}

// Everything but the identity is fixed here, so two rules made by this function can differ only
// through their screens.
calibrate::RuleText RuleFor(const platform::UdevTouchScreen& screen)
{
    // The first two rows of the 3x3 matrix, row by row, with offsets as fractions of the screen: a
    // touch at (0.5, 0.5) goes to (0.51, 0.48).
    const calibrate::LibinputMatrix shifted{1, 0, 0.01, 0, 1, -0.02};
    return calibrate::ComposeUdevRule(calibrate::IdentityOf(screen), shifted, {"touchtest 1.0.0.1", "today", 3, 0.4});
}

TEST(UdevOneScreen, ListsTheTouchScreenAloneWithItsProperties)
{
    const std::vector<platform::UdevTouchScreen> screens = ListFakeScreens();
    // Stops the test here on a wrong count, since front() on an empty vector is undefined.
    ASSERT_EQ(screens.size(), 1u) << "the keyboard and the touchpad are no touch screens";
    const platform::UdevTouchScreen& screen = screens.front();
    EXPECT_EQ(screen.sysfsPath, kUsbScreens + "1-1/1-1:1.0/0003:1A2B:0C3D.0001/input/input5/event5");
    EXPECT_EQ(screen.eventNode, "/dev/input/event5");
    EXPECT_EQ(screen.name, kPanelName);
    EXPECT_EQ(screen.idPath, "pci-0000:00:14.0-usb-0:1:1.0");
    // Lower case as in the udev property, although the sysfs path above spells the same id 1A2B.
    EXPECT_EQ(screen.vendorId, "1a2b");
    EXPECT_EQ(screen.productId, "0c3d");
    // The listing keeps the matrix as plain text. It is parsed only when a target is looked up, so
    // a malformed one does not stop the listing.
    EXPECT_EQ(screen.calibrationMatrix, "1.02 0 -0.01 0 0.98 0.015");
}

TEST(UdevOneScreen, IsChosenWithoutANameAndItsMatrixIsRead)
{
    const calibrate::LibinputTarget target = calibrate::FindLibinputTarget(ListFakeScreens(), "");
    ASSERT_TRUE(target.screen) << target.error;
    EXPECT_EQ(target.current, (calibrate::LibinputMatrix{1.02, 0, -0.01, 0, 0.98, 0.015}));
    const calibrate::RuleText rule = RuleFor(*target.screen);
    ASSERT_TRUE(rule.rule) << rule.error;
    // A plain ID_PATH is what the rule matches by. The hostile suite below shows the fallback to
    // vendor and product.
    EXPECT_NE(rule.rule->text.find("ENV{ID_PATH}==\"pci-0000:00:14.0-usb-0:1:1.0\""), std::string::npos);
}

TEST(UdevTwoIdentical, ListsBothInTheOrderOfTheirEventNodes)
{
    const std::vector<platform::UdevTouchScreen> screens = ListFakeScreens();
    ASSERT_EQ(screens.size(), 2u);
    // The order is by number: compared as strings, event10 would come before event2.
    EXPECT_EQ(screens[0].eventNode, "/dev/input/event2");
    EXPECT_EQ(screens[1].eventNode, "/dev/input/event10");
    EXPECT_EQ(screens[0].name, screens[1].name);
    EXPECT_EQ(screens[0].calibrationMatrix, "");
}

TEST(UdevTwoIdentical, NeitherNoneNorTheSharedNameChoosesAndTheRefusalNamesBoth)
{
    const std::vector<platform::UdevTouchScreen> screens = ListFakeScreens();
    for (const std::string& wanted : {std::string(), kPanelName}) {
        SCOPED_TRACE("--device=" + wanted);
        const calibrate::UdevChoice choice = calibrate::ChooseUdevTouchScreen(screens, wanted);
        EXPECT_FALSE(choice.screen);
        // The screens are named in listing order, and the suggested option takes the node of the
        // first, because the node tells them apart where the name cannot.
        EXPECT_EQ(choice.error, "2 touch screens could be the one to calibrate: '" + kPanelName +
                                    "' (/dev/input/event2, ID_PATH pci-0000:00:14.0-usb-0:2:1.0), '" + kPanelName +
                                    "' (/dev/input/event10, ID_PATH pci-0000:00:14.0-usb-0:1:1.0); name one, as in "
                                    "--device=/dev/input/event2");
    }
}

TEST(UdevTwoIdentical, EachIsChosenByItsNodeOrPathAndKeepsARuleFileOfItsOwn)
{
    const std::vector<platform::UdevTouchScreen> screens = ListFakeScreens();
    // A bare node name, a full node path and an ID_PATH each pick one screen. The USB ports run
    // against the node order: port 1 is event10, port 2 is event2.
    const struct {
        const char* wanted;
        const char* node;
    } cases[] = {{"event10", "/dev/input/event10"},
                 {"/dev/input/event2", "/dev/input/event2"},
                 {"pci-0000:00:14.0-usb-0:1:1.0", "/dev/input/event10"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.wanted);
        const calibrate::UdevChoice choice = calibrate::ChooseUdevTouchScreen(screens, c.wanted);
        ASSERT_TRUE(choice.screen) << choice.error;
        EXPECT_EQ(choice.screen->eventNode, c.node);
    }
    const calibrate::RuleText first = RuleFor(screens[0]);
    const calibrate::RuleText second = RuleFor(screens[1]);
    ASSERT_TRUE(first.rule && second.rule);
    // With equal file names, saving the second screen's rule would replace the first's.
    EXPECT_NE(first.rule->fileName, second.rule->fileName);
}

TEST(UdevNone, ListsNothingAndTheChoiceSaysSo)
{
    const std::vector<platform::UdevTouchScreen> screens = ListFakeScreens();
    EXPECT_TRUE(screens.empty());
    EXPECT_EQ(calibrate::ChooseUdevTouchScreen(screens, "").error,
              "udev knows no touch screen here (no input device with ID_INPUT_TOUCHSCREEN)");
}

TEST(UdevHostileName, ReadsTheNameAsItStandsAndNoRuleMatchesByIt)
{
    const std::vector<platform::UdevTouchScreen> screens = ListFakeScreens();
    ASSERT_EQ(screens.size(), 1u);
    // Copied raw, a quote would close a udev value and the newline would end the comment line,
    // leaving the rest to be read as a rule.
    const std::string hostile = "Evil\" RUN+=\"/bin/sh -c 'touch /pwned'\"\n\\\x1b[31m\a ENV{X}=\"1";
    // The listing does not escape the name; that happens only when the rule is composed.
    EXPECT_EQ(screens[0].name, hostile);
    const calibrate::RuleText rule = RuleFor(screens[0]);
    ASSERT_TRUE(rule.rule) << rule.error;
    const std::string& text = rule.rule->text;
    // The ID_PATH holds a pattern, so the rule falls back to the vendor and product.
    EXPECT_NE(text.find("ENV{ID_VENDOR_ID}==\"1a2b\", ENV{ID_MODEL_ID}==\"0c3d\""), std::string::npos) << text;
    EXPECT_EQ(text.find("ID_PATH"), std::string::npos) << text;
    // One comment line and one rule line. A raw newline from the name would make it three.
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 2) << text;
    // The + 1 keeps the newline with the comment, so the match text starts at the rule itself.
    const std::string comment = text.substr(0, text.find('\n') + 1);
    const std::string match = text.substr(comment.size());
    EXPECT_EQ(comment.substr(0, 2), "# ");
    for (const char* word : {"RUN", "Evil", "ENV{X}", "pwned"}) {
        EXPECT_EQ(match.find(word), std::string::npos) << word << " in " << match;
    }
    EXPECT_NE(comment.find("'Evil\\\" RUN+=\\\"/bin/sh -c 'touch /pwned'\\\"\\x0a\\\\\\x1b[31m\\x07 ENV{X}=\\\"1'"),
              std::string::npos)
        << text;
}

TEST(UdevMalformedMatrix, TheCurrentMatrixIsRefusedNamingTheDevice)
{
    const std::vector<platform::UdevTouchScreen> screens = ListFakeScreens();
    ASSERT_EQ(screens.size(), 1u);
    const calibrate::LibinputTarget target = calibrate::FindLibinputTarget(screens, "event5");
    // The screen was found by its node, yet the target holds none, so a caller cannot go on with a
    // matrix that was not understood.
    EXPECT_FALSE(target.screen);
    // The first five values parse; the message quotes the whole property and then the sixth, which
    // does not.
    EXPECT_EQ(target.error, "the LIBINPUT_CALIBRATION_MATRIX udev has for '" + kPanelName +
                                "' (/dev/input/event5, ID_PATH pci-0000:00:14.0-usb-0:1:1.0), '1 0 0 0 1 zero', is "
                                "malformed: 'zero' is no number");
}

}  // namespace
