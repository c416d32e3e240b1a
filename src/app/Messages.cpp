/*
 * Builds the message for a display that does not open and makes outside text fit to show on a
 * terminal. EscapeForMessage walks its input one UTF-8 sequence at a time: SequenceLength finds
 * where a valid one ends, IsControl picks those that must not reach the terminal, and Hex spells
 * them out. NoDisplayMessage wraps the text from Problem, which sends the environment's values
 * through the same escaping.
 */
#include "app/Messages.h"

#include <cstdio>

#include "platform/Environment.h"

namespace app {

namespace {

// The length of the UTF-8 sequence that begins `text`, or 0 when none does.
std::size_t SequenceLength(std::string_view text)
{
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    // `text` must not be empty, as its first byte is read at once; the loop in EscapeForMessage
    // sees to that.
    const unsigned char lead = byte(0);
    // 0x80 to 0xBF only continue a sequence, 0xC0 and 0xC1 could only begin overlong forms, and
    // 0xF5 up would pass U+10FFFF, so none of these can lead.
    const std::size_t length = lead < 0x80                    ? 1
                               : lead >= 0xC2 && lead <= 0xDF ? 2
                               : lead >= 0xE0 && lead <= 0xEF ? 3
                               : lead >= 0xF0 && lead <= 0xF4 ? 4
                                                              : 0;
    if (length == 0 || length > text.size()) {
        return 0;
    }
    for (std::size_t i = 1; i < length; ++i) {
        if ((byte(i) & 0xC0) != 0x80) {
            return 0;
        }
    }
    // Overlong forms, UTF-16 surrogates and code points past U+10FFFF are no UTF-8.
    if ((lead == 0xE0 && byte(1) < 0xA0) || (lead == 0xED && byte(1) > 0x9F) || (lead == 0xF0 && byte(1) < 0x90) ||
        (lead == 0xF4 && byte(1) > 0x8F)) {
        return 0;
    }
    return length;
}

bool IsControl(std::string_view sequence)
{
    const auto lead = static_cast<unsigned char>(sequence[0]);
    if (sequence.size() == 1) {
        return lead < 0x20 || lead == 0x7F;
    }
    // U+0080 to U+009F, which terminals may take as commands.
    return sequence.size() == 2 && lead == 0xC2 && static_cast<unsigned char>(sequence[1]) <= 0x9F;
}

std::string Hex(std::string_view bytes)
{
    std::string hex;
    for (char c : bytes) {
        // Four characters and the terminator: byte 0x1B becomes \x1B.
        char buffer[5];
        std::snprintf(buffer, sizeof buffer, "\\x%02X", static_cast<unsigned char>(c));
        hex += buffer;
    }
    return hex;
}

bool IsSet(const char* value)
{
    // A variable set to nothing counts as unset.
    return value && *value;
}

std::string Quoted(const char* value)
{
    std::string quoted = "'";
    quoted += EscapeForMessage(value);
    return quoted + "'";
}

std::string Problem(const DisplayEnvironment& env)
{
    // Tested first because SDL tries the driver named here whatever the two display variables say.
    if (IsSet(env.videoDriver)) {
        return "SDL_VIDEODRIVER=" + EscapeForMessage(env.videoDriver) +
               " opens no display here; unset SDL_VIDEODRIVER, or start touchtest in a desktop session";
    }
    if (IsSet(env.display) && IsSet(env.waylandDisplay)) {
        return "cannot open the display " + Quoted(env.display) + " (DISPLAY) nor " + Quoted(env.waylandDisplay) +
               " (WAYLAND_DISPLAY); check that the desktop session is running and lets this user in";
    }
    if (IsSet(env.display)) {
        return "cannot open the display " + Quoted(env.display) +
               " (DISPLAY); check that its X server is running and lets this user in, or set DISPLAY to the "
               "desktop's display, for example DISPLAY=:0";
    }
    if (IsSet(env.waylandDisplay)) {
        return "cannot open the display " + Quoted(env.waylandDisplay) +
               " (WAYLAND_DISPLAY); check that the compositor is running, or set DISPLAY to an X display, for "
               "example DISPLAY=:0";
    }
    return "no display is set (DISPLAY and WAYLAND_DISPLAY are empty); start touchtest in a desktop session, or "
           "set DISPLAY, for example DISPLAY=:0 touchtest";
}

}  // namespace

std::string EscapeForMessage(std::string_view text)
{
    std::string shown;
    while (!text.empty()) {
        const std::size_t length = SequenceLength(text);
        // A byte that begins no valid sequence is taken alone, so the scan resumes right after it:
        // 0xFF followed by "a" shows as \xFFa. The piece is never empty, which is what ends the
        // loop.
        const std::string_view sequence = text.substr(0, length == 0 ? 1 : length);
        if (sequence == "\n") {
            shown += "\\n";
        } else if (sequence == "\t") {
            shown += "\\t";
        } else if (length == 0 || IsControl(sequence)) {
            shown += Hex(sequence);
        } else {
            shown += sequence;
        }
        text.remove_prefix(sequence.size());
    }
    return shown;
}

DisplayEnvironment CurrentDisplayEnvironment()
{
    // The values fill DisplayEnvironment by position, so their order must follow its fields.
    return {platform::EnvironmentVariable("DISPLAY"), platform::EnvironmentVariable("WAYLAND_DISPLAY"),
            platform::EnvironmentVariable("SDL_VIDEODRIVER")};
}

std::string NoDisplayMessage(const DisplayEnvironment& environment, bool listing)
{
    return std::string(listing ? "touchtest: cannot list the screens: "
                               : "touchtest: no display to show the test "
                                 "pattern on: ") +
           Problem(environment) + "\n";
}

}  // namespace app
