// The choice between the frame and the spare, against a model compositor that
// holds what it shows as real ones do, with the pixels of both buffers kept.
#include "platform/BufferPair.h"

#include <gtest/gtest.h>

#include <random>

using platform::BufferPair;

namespace {

constexpr int kWidth = 24;
constexpr int kHeight = 10;

enum class Hold {
    UntilUploaded,  // copies a buffer at once and lets go before the next present
    WhileShown,     // reads the buffer it shows until another replaces it
    ReleasesLate,   // lets go of a replaced buffer only some presents later
};

struct Case {
    const char* name;
    Hold hold;
};

// Two buffers of pixels, the compositor's hold on them, and the canvas drawing.
class Model {
public:
    explicit Model(Hold hold) : m_hold(hold) { m_pair.Reset(kWidth, kHeight); }

    // The canvas draws `value` into a rectangle of the frame, as it may at any
    // time, held or not.
    RECT Draw(std::mt19937& random, std::uint32_t value)
    {
        std::uniform_int_distribution<int> x(0, kWidth - 1), y(0, kHeight - 1);
        const int left = x(random), top = y(random);
        const RECT r{left, top, std::min(kWidth, left + 1 + x(random) / 3), std::min(kHeight, top + 1 + y(random) / 2)};
        for (int j = r.top; j < r.bottom; ++j) {
            for (int i = r.left; i < r.right; ++i) {
                m_pixels[BufferPair::kFrame][j][i] = value;
            }
        }
        return r;
    }

    BufferPair::Plan Present(const std::vector<RECT>& dirty)
    {
        Deliver();
        const BufferPair::Plan plan = m_pair.Present(dirty);
        if (!plan.copy.empty()) {
            EXPECT_EQ(plan.show, BufferPair::kSpare) << "copies go into the spare only when it is shown";
            EXPECT_FALSE(m_held[BufferPair::kSpare]) << "the spare is written while the compositor holds it";
        }
        for (const RECT& r : plan.copy) {
            for (int j = r.top; j < r.bottom; ++j) {
                for (int i = r.left; i < r.right; ++i) {
                    m_pixels[BufferPair::kSpare][j][i] = m_pixels[BufferPair::kFrame][j][i];
                }
            }
        }
        Show(plan.show);
        return plan;
    }

    // What the compositor shows is the newest picture, every pixel of it.
    void ExpectShowsFrame() const
    {
        for (int j = 0; j < kHeight; ++j) {
            for (int i = 0; i < kWidth; ++i) {
                ASSERT_EQ(m_pixels[m_shown][j][i], m_pixels[BufferPair::kFrame][j][i])
                    << "pixel (" << i << ", " << j << ") of the shown buffer " << m_shown;
            }
        }
    }

private:
    void Show(BufferPair::Buffer buffer)
    {
        if (m_shown != buffer && m_held[m_shown]) {
            // The replaced buffer is let go of now or, late, after two more presents.
            m_releases.push_back({m_shown, m_hold == Hold::ReleasesLate ? 2 : 0});
        }
        m_held[buffer] = true;
        m_shown = buffer;
        if (m_hold == Hold::UntilUploaded) {
            m_releases.push_back({buffer, 0});
        }
    }

    // Releases reach the program with the next present.
    void Deliver()
    {
        for (auto it = m_releases.begin(); it != m_releases.end();) {
            if (it->after-- > 0) {
                ++it;
                continue;
            }
            // A buffer shown again after its release was queued is still held.
            if (!(it->buffer == m_shown && m_hold != Hold::UntilUploaded)) {
                m_held[it->buffer] = false;
                m_pair.Released(it->buffer);
            }
            it = m_releases.erase(it);
        }
    }

    struct Release {
        BufferPair::Buffer buffer;
        int after;  // presents still to come before it arrives
    };

    Hold m_hold;
    BufferPair m_pair;
    std::uint32_t m_pixels[2][kHeight][kWidth] = {};
    bool m_held[2] = {false, false};
    BufferPair::Buffer m_shown = BufferPair::kFrame;
    std::vector<Release> m_releases;
};

}  // namespace

TEST(BufferPair, EveryPresentShowsTheWholeNewestPicture)
{
    const Case cases[] = {
        {"copying compositor", Hold::UntilUploaded},
        {"compositor reading what it shows", Hold::WhileShown},
        {"compositor releasing late", Hold::ReleasesLate},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::mt19937 random(11);
        Model model(c.hold);
        // The first present shows a whole new picture, as a new window's does.
        std::vector<RECT> dirty{RECT{0, 0, kWidth, kHeight}};
        for (std::uint32_t frame = 1; frame <= 400; ++frame) {
            const std::size_t draws = frame % 5;
            for (std::size_t k = 0; k < draws; ++k) {
                dirty.push_back(model.Draw(random, frame * 16 + static_cast<std::uint32_t>(k)));
            }
            model.Present(dirty);
            model.ExpectShowsFrame();
            if (testing::Test::HasFatalFailure()) {
                return;
            }
            dirty.clear();
            dirty.push_back(model.Draw(random, frame * 16 + 15));
        }
    }
}

TEST(BufferPair, ACompositorThatCopiesNeverCostsTheSpare)
{
    BufferPair pair;
    pair.Reset(kWidth, kHeight);
    for (int i = 0; i < 5; ++i) {
        const BufferPair::Plan plan = pair.Present({RECT{i, 0, i + 1, 1}});
        EXPECT_EQ(plan.show, BufferPair::kFrame);
        EXPECT_TRUE(plan.copy.empty());
        pair.Released(BufferPair::kFrame);
    }
}

TEST(BufferPair, WhileTheFrameIsHeldTheSpareGetsWhatItLacks)
{
    BufferPair pair;
    pair.Reset(kWidth, kHeight);
    EXPECT_EQ(pair.Present({RECT{0, 0, kWidth, kHeight}}).show, BufferPair::kFrame);
    // Held: the spare, blank until now, is copied whole.
    BufferPair::Plan plan = pair.Present({RECT{1, 1, 2, 2}});
    EXPECT_EQ(plan.show, BufferPair::kSpare);
    ASSERT_EQ(plan.copy.size(), 1u);
    EXPECT_EQ(plan.copy[0], (RECT{0, 0, kWidth, kHeight}));
    // Showing the spare lets go of the frame, which is shown next with its news;
    pair.Released(BufferPair::kFrame);
    plan = pair.Present({RECT{5, 5, 6, 6}});
    EXPECT_EQ(plan.show, BufferPair::kFrame);
    EXPECT_TRUE(plan.copy.empty());
    // the spare then lacks that news and the next, and only those.
    pair.Released(BufferPair::kSpare);
    plan = pair.Present({RECT{20, 2, 21, 3}});
    EXPECT_EQ(plan.show, BufferPair::kSpare);
    EXPECT_EQ(plan.copy, (std::vector<RECT>{RECT{5, 5, 6, 6}, RECT{20, 2, 21, 3}}));
    // With both held, the frame, which holds the newest pixels, is shown again.
    plan = pair.Present({RECT{3, 3, 4, 4}});
    EXPECT_EQ(plan.show, BufferPair::kFrame);
    EXPECT_TRUE(plan.copy.empty());
}
