/*
 * Tests a region purely through Add and Rects. Hand-picked rectangles pin the merged result and
 * the order it comes back in, then two thousand seeded random ones check that the count stays
 * within the limit after each Add and that what was added is still covered.
 */
#include "platform/DirtyRegion.h"

#include <gtest/gtest.h>

#include <random>

using platform::DirtyRegion;

namespace {

bool Covers(const DirtyRegion& region, int x, int y)
{
    for (const RECT& r : region.Rects()) {
        if (x >= r.left && x < r.right && y >= r.top && y < r.bottom) {
            return true;
        }
    }
    return false;
}

}  // namespace

TEST(DirtyRegion, MergesOverlapsAndKeepsApartWhatIsFarApart)
{
    DirtyRegion region;
    region.Add(RECT{0, 0, 10, 10});
    region.Add(RECT{2, 2, 8, 8});     // inside
    region.Add(RECT{10, 0, 20, 10});  // adjoining
    region.Add(RECT{500, 500, 510, 510});
    region.Add(RECT{5, 5, 5, 9});  // empty
    ASSERT_EQ(region.Rects().size(), 2u);
    EXPECT_EQ(region.Rects()[0], (RECT{0, 0, 20, 10}));
    EXPECT_EQ(region.Rects()[1], (RECT{500, 500, 510, 510}));
}

TEST(DirtyRegion, StaysBoundedAndCoversEverythingAdded)
{
    std::mt19937 random(7);
    std::uniform_int_distribution<int> at(0, 4000);
    DirtyRegion region;
    std::vector<RECT> added;
    for (int i = 0; i < 2000; ++i) {
        int x = at(random), y = at(random);
        // Sides run from 1 to 7 wide and 1 to 5 high, so none is empty: i = 9 gives 3 by 5.
        RECT r{x, y, x + 1 + i % 7, y + 1 + i % 5};
        region.Add(r);
        added.push_back(r);
        ASSERT_LE(region.Rects().size(), DirtyRegion::kMaxRects);
    }
    for (const RECT& r : added) {
        // Right and bottom are exclusive, hence the minus 1.
        ASSERT_TRUE(Covers(region, r.left, r.top) && Covers(region, r.right - 1, r.bottom - 1));
    }
}
