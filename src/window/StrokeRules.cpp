/*
 * Tells whether a point lies in the quit box or the clear zone, and formats and places the
 * readout's lines. Both zones use the same column test, so they differ only in their rows. Readout
 * texts are zeroed buffers padded with spaces; no state is kept here, so the caller must remember
 * the length it drew before.
 */
#include "window/StrokeRules.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "pattern/PatternGeometry.h"

namespace window {

namespace {

// Strictly between `from` pixels and `to` pixels before `end`, in 64 bits.
bool Between(int at, int end, int from, int to)
{
    // The insets count back from `end`, so `from` must be the larger: with end 1000, from 100 and
    // to 20, 901 to 979 are inside, 900 and 980 are not.
    const long long value = at;
    return value > static_cast<long long>(end) - from && value < static_cast<long long>(end) - to;
}

bool InColumn(CPoint p, int width)
{
    return Between(p.x, width, pattern::kQuitBoxLeftInset, pattern::kQuitBoxRightInset);
}

}  // namespace

bool InQuitBox(CPoint p, int width, int height)
{
    return InColumn(p, width) && Between(p.y, height, pattern::kQuitBoxTopInset, pattern::kQuitBoxBottomInset);
}

bool InClearZone(CPoint p, int width, int /*height*/)
{
    return InColumn(p, width) && p.y > pattern::kClearZoneTop && p.y < pattern::kClearZoneBottom;
}

namespace {

// Spaces from the formatted text's end to the buffer's last character, which stays zero.
void Pad(ReadoutText& text, int length)
{
    const int spaceTo = static_cast<int>(text.size()) - 1;
    // snprintf returns a negative number on failure and the full length wanted when it cuts a
    // text; neither case is padded.
    if (length >= 0 && length < spaceTo) {
        // This overwrites the zero snprintf wrote, so the buffer's last character must remain zero
        // to end the string.
        std::memset(text.data() + length, ' ', static_cast<std::size_t>(spaceTo - length));
    }
}

}  // namespace

ReadoutText FormatReadout(const char* label, int value)
{
    ReadoutText text{};
    Pad(text, std::snprintf(text.data(), text.size(), "%s%d", label, value));
    return text;
}

ReadoutText FormatContactCount(int now, int most, int stuck)
{
    ReadoutText text{};
    const int length =
        stuck > 0 ? std::snprintf(text.data(), text.size(), "Contacts: %d (most %d), %d stuck", now, most, stuck)
                  : std::snprintf(text.data(), text.size(), "Contacts: %d (most %d)", now, most);
    Pad(text, length);
    return text;
}

int ContactCountLength(const ReadoutText& text, int drawnBefore)
{
    int length = static_cast<int>(std::strlen(text.data()));
    while (length > 0 && text[static_cast<std::size_t>(length) - 1] == ' ') {
        --length;
    }
    // After a text of 31 characters, one of 22 is still drawn at 31, its last nine being spaces.
    return std::max({kReadoutLength, length, drawnBefore});
}

CPoint ReadoutXPosition(int width, int height)
{
    return CPoint(pattern::FractionOf(width, kReadoutLeftCode), pattern::FractionOf(height, kReadoutXTopCode));
}

CPoint ReadoutYPosition(int width, int height)
{
    return CPoint(pattern::FractionOf(width, kReadoutLeftCode), pattern::FractionOf(height, kReadoutYTopCode));
}

CPoint ReadoutCountPosition(int width, int height)
{
    return CPoint(pattern::FractionOf(width, kReadoutLeftCode), pattern::FractionOf(height, kReadoutCountTopCode));
}

}  // namespace window
