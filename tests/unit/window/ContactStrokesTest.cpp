// The contacts' strokes as pure state: the colours they get, how many are down,
// and what becomes of contacts that never lift.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "tests/support/Pixels.h"
#include "window/ContactStrokes.h"

using window::ContactStroke;
using window::ContactStrokes;
using window::kContactPalette;

namespace {

CONTACT Contact(std::int64_t id, bool primary = false, std::int64_t device = 1)
{
    return CONTACT{id, device, CPoint(10, 20), 0, primary};
}

double Distance(std::uint32_t a, std::uint32_t b)
{
    double sum = 0;
    for (int shift : {0, 8, 16}) {
        const double d = static_cast<double>((a >> shift) & 0xFF) - static_cast<double>((b >> shift) & 0xFF);
        sum += d * d;
    }
    return std::sqrt(sum);
}

// 0x00RRGGBB, as the surface holds it.
std::uint32_t SurfaceColour(COLORREF c)
{
    return (c & 0xFF) << 16 | (c & 0xFF00) | (c >> 16 & 0xFF);
}

}  // namespace

// Told apart by eye on the dark green field and from each other, so each colour
// is far from every other and from the pattern's, the start marks' and the end marks'.
TEST(ContactStrokes, ThePaletteIsTenColoursOrMoreFarFromEachOtherAndFromThePattern)
{
    ASSERT_GE(kContactPalette.size(), 10u);
    std::vector<std::uint32_t> colours = {testing_support::kGreen, testing_support::kWhite, testing_support::kYellow,
                                          testing_support::kRed};
    for (std::size_t i = 0; i < kContactPalette.size(); ++i) {
        colours.push_back(SurfaceColour(kContactPalette[i]));
        EXPECT_EQ(colours.back(), testing_support::ContactColour(i)) << "the colours the tests look for";
    }
    for (std::size_t i = 0; i < colours.size(); ++i) {
        for (std::size_t j = i + 1; j < colours.size(); ++j) {
            EXPECT_GE(Distance(colours[i], colours[j]), 80.0) << std::hex << colours[i] << " and " << colours[j];
        }
    }
}

TEST(ContactStrokes, ColoursGoInTheOrderContactsLandAndStayWithTheirStroke)
{
    ContactStrokes strokes;
    ASSERT_NE(strokes.Down(Contact(1, true)), nullptr);
    const std::size_t n = kContactPalette.size();
    // More than the palette holds: after it the colours repeat.
    for (std::size_t k = 0; k < n + 3; ++k) {
        const ContactStroke* s = strokes.Down(Contact(static_cast<std::int64_t>(100 + k)));
        ASSERT_NE(s, nullptr);
        EXPECT_EQ(s->colour, kContactPalette[k % n]) << "the " << k << "th contact after the primary";
        EXPECT_FALSE(s->primary);
    }
    EXPECT_EQ(strokes.Now(), static_cast<int>(n + 4));
    // Contacts lifting, the primary among them, change no other's colour, and
    // the next to land takes the next colour, not a freed one.
    strokes.End(Contact(1, true));
    strokes.End(Contact(100));
    EXPECT_EQ(strokes.Find(Contact(101))->colour, kContactPalette[1]);
    EXPECT_EQ(strokes.Down(Contact(7))->colour, kContactPalette[3 % n]);
    EXPECT_EQ(strokes.Find(Contact(101))->colour, kContactPalette[1]);
    EXPECT_EQ(strokes.Most(), static_cast<int>(n + 4));
    // Once none is down, a new touch starts the palette again.
    for (std::size_t k = 1; k < n + 3; ++k) {
        strokes.End(Contact(static_cast<std::int64_t>(100 + k)));
    }
    strokes.End(Contact(7));
    EXPECT_EQ(strokes.Now(), 0);
    strokes.Down(Contact(1, true));
    EXPECT_EQ(strokes.Down(Contact(2))->colour, kContactPalette[0]);
}

TEST(ContactStrokes, ContactsThatNeverLiftDoNotStayAndTheTableIsBounded)
{
    ContactStrokes strokes;
    strokes.Down(Contact(1, true));
    strokes.Down(Contact(2));
    // The same id on another device is another contact; on the same device it
    // landed again without lifting and is one stroke, begun anew.
    strokes.Down(Contact(2, false, 9));
    ContactStroke* again = strokes.Down(Contact(2));
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(strokes.Now(), 3);
    EXPECT_EQ(again->colour, kContactPalette[2]);
    // Many more than any panel has, none lifting: the ones beyond the table are
    // neither drawn nor counted.
    for (std::int64_t id = 1000; id < 1200; ++id) {
        strokes.Down(Contact(id));
    }
    EXPECT_EQ(strokes.Now(), static_cast<int>(ContactStrokes::kMaxContacts));
    EXPECT_EQ(strokes.Down(Contact(5000)), nullptr);
    // A primary lands only while no other is down: whatever is left lost its end.
    strokes.Down(Contact(3, true));
    EXPECT_EQ(strokes.Now(), 1);
    EXPECT_EQ(strokes.Find(Contact(2)), nullptr);
    EXPECT_EQ(strokes.Down(Contact(4))->colour, kContactPalette[0]);
    // Ends of contacts never seen change nothing.
    strokes.End(Contact(77));
    EXPECT_EQ(strokes.Now(), 2);
    EXPECT_EQ(strokes.Most(), static_cast<int>(ContactStrokes::kMaxContacts));
    strokes.Cleared();
    EXPECT_EQ(strokes.Most(), 2);
}

// The count's line shows for good once two contacts were down together, and is
// due again after each repaint until it is drawn.
TEST(ContactStrokes, TheCountLineShowsFromTwoAtOnceAndIsDueAfterARepaint)
{
    ContactStrokes strokes;
    strokes.Down(Contact(1, true));
    strokes.CountWiped();
    EXPECT_FALSE(strokes.CountShown()) << "a lone finger";
    EXPECT_FALSE(strokes.CountDue()) << "a line never shown is never due";
    strokes.End(Contact(1, true));
    strokes.Down(Contact(2, true));
    strokes.Down(Contact(3));
    EXPECT_TRUE(strokes.CountShown());
    EXPECT_FALSE(strokes.CountDue()) << "nothing wiped it yet";
    strokes.End(Contact(3));
    strokes.End(Contact(2, true));
    strokes.Cleared();
    EXPECT_TRUE(strokes.CountShown()) << "lifting and clearing keep it";
    strokes.CountWiped();
    EXPECT_TRUE(strokes.CountDue());
    strokes.CountDrawn();
    EXPECT_FALSE(strokes.CountDue());
}
