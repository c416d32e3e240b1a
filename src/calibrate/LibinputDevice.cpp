/*
 * Picks the touch screen to calibrate from a list of udev devices, reads the matrix it holds now,
 * and carries its identity to and from JSON. FindLibinputTarget joins the first two steps: it
 * chooses the device, then parses that device's matrix, and passes on the error of whichever step
 * fails. Failures come back as text beside an empty optional, so callers test the optional first.
 * Device text put into these messages goes through EscapeDeviceText, which keeps each message on
 * one line.
 */
#include "calibrate/LibinputDevice.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <utility>

#include "measure/Number.h"

namespace calibrate {

namespace {

// Where event nodes live: "event5" names /dev/input/event5.
constexpr std::string_view kEventPrefix = "/dev/input/";
// A 2 x 2 part closer than this to singular flattens the panel onto a line.
constexpr double kLeastDeterminant = 1e-9;

// The report's names for the identity's members.
constexpr std::pair<const char*, std::string UdevIdentity::*> kIdentityMembers[] = {
    {"id_path", &UdevIdentity::idPath},
    {"vendor_id", &UdevIdentity::vendorId},
    {"product_id", &UdevIdentity::productId},
    {"name", &UdevIdentity::name},
};

// Device text in single quotes, escaped.
std::string Quoted(std::string_view text)
{
    std::string quoted(1, '\'');
    quoted += EscapeDeviceText(text);
    quoted += '\'';
    return quoted;
}

std::string Label(const platform::UdevTouchScreen& screen)
{
    std::string label = Quoted(screen.name) + " (" + EscapeDeviceText(screen.eventNode);
    if (!screen.idPath.empty()) {
        label += ", ID_PATH " + EscapeDeviceText(screen.idPath);
    }
    return label + ")";
}

bool Names(const platform::UdevTouchScreen& screen, std::string_view wanted)
{
    // Each comparison is of the whole text: "event5" finds /dev/input/event5, while "5" or "event"
    // does not. The rfind from position 0 is a test for the prefix, and an empty ID_PATH never
    // counts as a match.
    return screen.name == wanted || screen.eventNode == wanted ||
           (screen.eventNode.rfind(kEventPrefix, 0) == 0 && screen.eventNode.substr(kEventPrefix.size()) == wanted) ||
           (!screen.idPath.empty() && screen.idPath == wanted) || screen.sysfsPath == wanted;
}

std::string Listed(const std::vector<const platform::UdevTouchScreen*>& screens)
{
    std::string names;
    for (const platform::UdevTouchScreen* screen : screens) {
        names += (names.empty() ? "" : ", ") + Label(*screen);
    }
    return names;
}

// The pointers lead into the caller's vector and hold only while it is neither changed nor
// destroyed.
std::vector<const platform::UdevTouchScreen*> AllOf(const std::vector<platform::UdevTouchScreen>& screens)
{
    std::vector<const platform::UdevTouchScreen*> all;
    for (const platform::UdevTouchScreen& screen : screens) {
        all.push_back(&screen);
    }
    return all;
}

// The words are views into the text, which must outlive them. Runs of blanks yield no empty words.
std::vector<std::string_view> Words(std::string_view text)
{
    std::vector<std::string_view> words;
    std::size_t at = 0;
    while (at < text.size()) {
        const std::size_t start = text.find_first_not_of(" \t", at);
        if (start == std::string_view::npos) {
            break;
        }
        // The last word has no blank after it, so the search gives npos, which min brings back to
        // the end of the text.
        const std::size_t end = std::min(text.find_first_of(" \t", start), text.size());
        words.push_back(text.substr(start, end - start));
        at = end;
    }
    return words;
}

}  // namespace

UdevChoice ChooseUdevTouchScreen(const std::vector<platform::UdevTouchScreen>& screens, std::string_view wanted)
{
    if (screens.empty()) {
        return {std::nullopt, "udev knows no touch screen here (no input device with ID_INPUT_TOUCHSCREEN)"};
    }
    std::vector<const platform::UdevTouchScreen*> found;
    for (const platform::UdevTouchScreen& screen : screens) {
        // With nothing wanted every screen is a candidate, so a lone screen is chosen and two or
        // more end in the error below that lists them.
        if (wanted.empty() || Names(screen, wanted)) {
            found.push_back(&screen);
        }
    }
    if (found.empty()) {
        return {std::nullopt, "no touch screen udev knows is " + Quoted(wanted) +
                                  " (name one by its name, event node or ID_PATH): " + Listed(AllOf(screens))};
    }
    if (found.size() > 1) {
        return {std::nullopt, std::to_string(found.size()) +
                                  " touch screens could be the one to calibrate: " + Listed(found) +
                                  "; name one, as in --device=" + EscapeDeviceText(found.front()->eventNode)};
    }
    return {*found.front(), {}};
}

MatrixReading ParseLibinputMatrix(std::string_view text)
{
    const std::vector<std::string_view> words = Words(text);
    // Blank text counts as no property at all, so spaces alone also give the identity.
    if (words.empty()) {
        return {kIdentityLibinput, {}};
    }
    if (words.size() != 6) {
        return {std::nullopt, "holds " + std::to_string(words.size()) + " words, not the 6 numbers of a matrix"};
    }
    LibinputMatrix matrix{};
    for (std::size_t i = 0; i < 6; ++i) {
        const std::optional<double> value = measure::ParseNumber(words[i], measure::NumberForm::WithExponent);
        if (!value) {
            return {std::nullopt, Quoted(words[i]) + " is no number"};
        }
        matrix[i] = *value;
    }
    // Only the 2 x 2 part matters here, not the shifts in elements 2 and 5. The text "1 0 0 2 0 0"
    // gives 1 * 0 - 0 * 2 = 0 and is refused.
    if (std::fabs(matrix[0] * matrix[4] - matrix[1] * matrix[3]) < kLeastDeterminant) {
        return {std::nullopt, "it cannot be inverted: it puts the whole panel on a line"};
    }
    return {matrix, {}};
}

MatrixReading CurrentMatrix(const platform::UdevTouchScreen& screen)
{
    MatrixReading reading = ParseLibinputMatrix(screen.calibrationMatrix);
    if (!reading.matrix) {
        // The parser's message speaks only of the text, so the device and the whole property are
        // put in front of it.
        reading.error = "the LIBINPUT_CALIBRATION_MATRIX udev has for " + Label(screen) + ", " +
                        Quoted(screen.calibrationMatrix) + ", is malformed: " + reading.error;
    }
    return reading;
}

LibinputTarget FindLibinputTarget(const std::vector<platform::UdevTouchScreen>& screens, std::string_view wanted)
{
    UdevChoice choice = ChooseUdevTouchScreen(screens, wanted);
    if (!choice.screen) {
        // The identity here only fills the member; it says nothing about a device, so the screen
        // must be tested before the matrix is used.
        return {std::nullopt, kIdentityLibinput, choice.error};
    }
    const MatrixReading reading = CurrentMatrix(*choice.screen);
    if (!reading.matrix) {
        return {std::nullopt, kIdentityLibinput, reading.error};
    }
    // The screen is moved out last, after its matrix has been read from it.
    return {std::move(choice.screen), *reading.matrix, {}};
}

UdevIdentity IdentityOf(const platform::UdevTouchScreen& screen)
{
    return {screen.idPath, screen.vendorId, screen.productId, screen.name};
}

nlohmann::json UdevIdentityJson(const UdevIdentity& identity)
{
    nlohmann::json object = nlohmann::json::object();
    // Writing and reading walk the same table, so the keys cannot drift apart; a new member needs
    // an entry there.
    for (const auto& [key, member] : kIdentityMembers) {
        object[key] = identity.*member;
    }
    return object;
}

std::optional<UdevIdentity> ReadUdevIdentity(const nlohmann::json& value, std::string* problem)
{
    if (!value.is_object()) {
        *problem = "its calibration has no \"udev\" object naming the device";
        return std::nullopt;
    }
    UdevIdentity identity;
    for (const auto& [key, member] : kIdentityMembers) {
        const auto found = value.find(key);
        // An empty string is accepted, as a device may lack a property, but a missing key or
        // another type is refused. The first such key ends the reading and is the one named.
        if (found == value.end() || !found->is_string()) {
            *problem = std::string("its calibration's \"udev\" has no text \"") + key + "\"";
            return std::nullopt;
        }
        identity.*member = found->get<std::string>();
    }
    return identity;
}

std::string EscapeDeviceText(std::string_view text)
{
    std::string escaped;
    for (const char c : text) {
        // Where char is signed, a byte from 0x80 up would be negative, and would print as more
        // than two hex digits.
        const auto byte = static_cast<unsigned char>(c);
        if (c == '\\' || c == '"') {
            escaped += '\\';
            escaped += c;
        } else if (byte >= 0x20 && byte < 0x7f) {
            escaped += c;
        } else {
            // Room for the backslash, the x, two digits and the terminator. A two-byte UTF-8
            // letter such as c3 a9 becomes two such codes.
            char code[5];
            std::snprintf(code, sizeof code, "\\x%02x", byte);
            escaped += code;
        }
    }
    return escaped;
}

}  // namespace calibrate
