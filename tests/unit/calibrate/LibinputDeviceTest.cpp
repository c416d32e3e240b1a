// The libinput side of a calibration: the current matrix's text read or
// refused, the device chosen by what names it, and its identity as the report
// keeps it.
#include <gtest/gtest.h>

#include "calibrate/LibinputDevice.h"

namespace {

using calibrate::LibinputMatrix;

// Each row compares the whole optional and the whole error, so a reading that succeeds must leave
// the error empty and a refused one must leave no matrix.
TEST(LibinputMatrixText, ReadsSixNumbersAndRefusesEverythingElseSayingWhy)
{
    // Blank text, empty or only spaces and tabs, reads as the identity and is no error. Words are
    // counted before any is read as a number, so the text with commas fails as 1 word. A newline
    // parts no words: it stays in the sixth, shown as '0\x0a'. The matrix "1 2 0 2 4 0" has the
    // determinant 1 * 4 - 2 * 2 = 0, so it has no inverse.
    const struct {
        const char* text;
        std::optional<LibinputMatrix> matrix;
        const char* error;
    } cases[] = {
        {"", calibrate::kIdentityLibinput, ""},
        {" \t ", calibrate::kIdentityLibinput, ""},
        {"1 0 0 0 1 0", calibrate::kIdentityLibinput, ""},
        {" 0 -1 1\t1 0 0 ", LibinputMatrix{0, -1, 1, 1, 0, 0}, ""},
        {"1.02 0 -0.01 0 0.98 1.5e-2", LibinputMatrix{1.02, 0, -0.01, 0, 0.98, 0.015}, ""},
        {"1 0 0 0 1", std::nullopt, "holds 5 words, not the 6 numbers of a matrix"},
        {"1 0 0 0 1 0 0", std::nullopt, "holds 7 words, not the 6 numbers of a matrix"},
        {"1,0,0,0,1,0", std::nullopt, "holds 1 words, not the 6 numbers of a matrix"},
        {"1 0 0 0 1 x", std::nullopt, "'x' is no number"},
        {"1 0 0 0 1 nan", std::nullopt, "'nan' is no number"},
        {"1 0 0 0 1 1e999", std::nullopt, "'1e999' is no number"},
        {"1 0 0 0 1 0\n", std::nullopt, "'0\\x0a' is no number"},
        {"1 2 0 2 4 0", std::nullopt, "it cannot be inverted: it puts the whole panel on a line"},
        {"0 0 0 0 0 0", std::nullopt, "it cannot be inverted: it puts the whole panel on a line"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const calibrate::MatrixReading reading = calibrate::ParseLibinputMatrix(c.text);
        EXPECT_EQ(reading.matrix, c.matrix);
        EXPECT_EQ(reading.error, c.error);
    }
}

// The sysfs path and the event node are both built from `node`, so that "event3" gives a screen
// that can be asked for by either. The members are filled by position and depend on the order
// UdevTouchScreen declares them in.
platform::UdevTouchScreen Screen(const char* node, const char* name, const char* idPath)
{
    return {std::string("/sys/devices/x/input/") + node,
            std::string("/dev/input/") + node,
            name,
            idPath,
            "1a2b",
            "0c3d",
            ""};
}

TEST(UdevChoice, ANameNodeOrPathChoosesAndAnUnknownOneListsWhatThereIs)
{
    // The second screen has a newline in its name and no ID_PATH: its name must be matched raw but
    // listed escaped, and its entry leaves the ID_PATH out.
    const std::vector<platform::UdevTouchScreen> screens{Screen("event3", "Panel A", "pci-a"),
                                                         Screen("event4", "Panel\nB", "")};
    // A name has to match whole: "Panel" begins both names and chooses neither. An empty wish
    // means that none was named, so it must not match the empty ID_PATH of event4; with two
    // screens it is refused as ambiguous.
    const struct {
        const char* wanted;
        const char* node;  // null: none chosen
        const char* error;
    } cases[] = {
        {"Panel A", "/dev/input/event3", ""},
        {"Panel\nB", "/dev/input/event4", ""},
        {"event4", "/dev/input/event4", ""},
        {"/sys/devices/x/input/event3", "/dev/input/event3", ""},
        {"pci-a", "/dev/input/event3", ""},
        {"Panel", nullptr,
         "no touch screen udev knows is 'Panel' (name one by its name, event node or ID_PATH): 'Panel A' "
         "(/dev/input/event3, ID_PATH pci-a), 'Panel\\x0aB' (/dev/input/event4)"},
        {"", nullptr,
         "2 touch screens could be the one to calibrate: 'Panel A' (/dev/input/event3, ID_PATH pci-a), "
         "'Panel\\x0aB' (/dev/input/event4); name one, as in --device=/dev/input/event3"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.wanted);
        const calibrate::UdevChoice choice = calibrate::ChooseUdevTouchScreen(screens, c.wanted);
        // "none" stands for no choice on both sides, so that a null node is never turned into a
        // string.
        EXPECT_EQ(choice.screen ? choice.screen->eventNode : "none", c.node ? c.node : "none");
        EXPECT_EQ(choice.error, c.error);
    }
}

TEST(UdevIdentity, ComesBackFromTheReportAsItWentInAndAnythingElseIsRefused)
{
    // The name holds a quote, a newline and a backslash, so that the report is shown to carry it
    // raw, with JSON's own escapes and not those of EscapeDeviceText.
    const calibrate::UdevIdentity identity{"pci-0000:00:14.0-usb-0:1:1.0", "1a2b", "0c3d", "Panel \"x\"\n\\"};
    const nlohmann::json written = calibrate::UdevIdentityJson(identity);
    EXPECT_EQ(written, nlohmann::json::parse(R"({"id_path": "pci-0000:00:14.0-usb-0:1:1.0", "vendor_id": "1a2b",
                                                 "product_id": "0c3d", "name": "Panel \"x\"\n\\"})"));
    std::string problem;
    const std::optional<calibrate::UdevIdentity> read = calibrate::ReadUdevIdentity(written, &problem);
    ASSERT_TRUE(read) << problem;
    EXPECT_EQ(read->idPath, identity.idPath);
    EXPECT_EQ(read->vendorId, identity.vendorId);
    EXPECT_EQ(read->productId, identity.productId);
    EXPECT_EQ(read->name, identity.name);

    // 6699 is 0x1a2b, the same id as a number: it is refused all the same, since only text is
    // accepted.
    nlohmann::json numberId = written;
    numberId["vendor_id"] = 6699;
    nlohmann::json noName = written;
    noName.erase("name");
    const struct {
        nlohmann::json value;
        const char* problem;
    } refused[] = {
        {nullptr, "its calibration has no \"udev\" object naming the device"},
        {nlohmann::json::array(), "its calibration has no \"udev\" object naming the device"},
        {numberId, "its calibration's \"udev\" has no text \"vendor_id\""},
        {noName, "its calibration's \"udev\" has no text \"name\""},
    };
    // `problem` is not cleared between rows, so each refusal has to replace the text of the one
    // before.
    for (const auto& c : refused) {
        SCOPED_TRACE(c.value.dump());
        EXPECT_FALSE(calibrate::ReadUdevIdentity(c.value, &problem));
        EXPECT_EQ(problem, c.problem);
    }
}

TEST(UdevIdentity, DeviceTextIsEscapedSoThatItCanEndNoLineAndNoQuote)
{
    // The text is a std::string with its length given, since a plain C string would end at the
    // NUL. A quote or backslash gets a backslash before it; control bytes and bytes beyond ASCII
    // become \x and two hex digits, so the two bytes of a UTF-8 letter give two escapes.
    const struct {
        std::string text;
        const char* escaped;
    } cases[] = {
        {"Panel 10.1", "Panel 10.1"},
        {"a\"b\\c", "a\\\"b\\\\c"},
        {"line\nbreak\r", "line\\x0abreak\\x0d"},
        {std::string("nul\0x", 5), "nul\\x00x"},
        {"\x1b[31m\x7f", "\\x1b[31m\\x7f"},
        {"caf\xc3\xa9", "caf\\xc3\\xa9"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.escaped);
        EXPECT_EQ(calibrate::EscapeDeviceText(c.text), c.escaped);
    }
}

}  // namespace
