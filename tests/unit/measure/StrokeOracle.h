// A slow, plain reckoning of a stroke's figures, written from the rules the
// measuring follows and sharing none of its code: every line and crossing is
// worked out from the pattern's rules and scanned, every pair of a hold's
// samples is compared, and lines are fitted by the raw-sum normal equations.
#pragma once

#include <algorithm>
#include <cmath>
#include <numbers>
#include <optional>
#include <vector>

#include "measure/Stroke.h"

namespace measure_oracle {

// Works out the figures expected of one stroke directly from its samples. Building an Oracle lays
// out the reference lines for a screen. Measure then scales the samples to millimetres, tells tap,
// hold and trace apart by how far the stroke strays and how long it lasts, and passes it to the
// matching method, which fills in a Figures. Figures that don't apply stay empty, and judged stays
// false when the stroke has no target. Line positions stay in pixels and are scaled only where
// they are compared.
struct Line {
    bool vertical;
    long long position, low, high;  // pixels
};

// Vertical lines left to right, then horizontal ones top to bottom.
inline std::vector<Line> Lines(int w, int h, int tolerance)
{
    const long long codes[5] = {205, 1126, -1, 2969, 3890};
    std::vector<Line> lines;
    for (int pass = 0; pass < 2; ++pass) {
        const long long d = pass == 0 ? w : h;
        const long long t = tolerance * d / 1000;
        for (long long code : codes) {
            // Integer division truncates: on 1920 pixels code 1126 gives 527, the middle gives
            // 960, and a tolerance of 10 puts the band edges 19 pixels to either side.
            const long long at = code < 0 ? d / 2 : d * code / 4096;
            lines.push_back(Line{pass == 0, at, at - t, at + t});
        }
    }
    return lines;
}

struct Figures {
    measure::StrokeKind kind;
    std::optional<Line> line;
    std::optional<std::pair<long long, long long>> crossing;
    std::optional<double> maxOffset, meanOffset, rmsOffset, linearity, inside, rate, jitter, dx, dy;
    bool pass = false, judged = false;
};

struct Mm {
    double x, y;
};

class Oracle {
public:
    Oracle(int w, int h, int tolerance, double mmX, double mmY) : m_w(w), m_h(h), m_mmX(mmX), m_mmY(mmY)
    {
        m_lines = Lines(w, h, tolerance);
    }

    // Needs at least one sample, as distance and time are both counted from the first. endMs only
    // separates tap from hold; a trace ignores it.
    Figures Measure(const std::vector<measure::Sample>& s, double endMs) const
    {
        std::vector<Mm> p;
        for (const auto& q : s) {
            p.push_back(Mm{q.x * m_mmX, q.y * m_mmY});
        }
        double stray = 0;
        for (const Mm& q : p) {
            stray = std::max(stray, std::sqrt((q.x - p[0].x) * (q.x - p[0].x) + (q.y - p[0].y) * (q.y - p[0].y)));
        }
        Figures f{};
        if (stray <= 3.0) {
            f.kind = endMs - s[0].tMs < 1000 ? measure::StrokeKind::Tap : measure::StrokeKind::Hold;
            f.kind == measure::StrokeKind::Tap ? Tap(p, f) : Hold(s, p, f);
        } else {
            f.kind = measure::StrokeKind::Trace;
            Trace(s, p, f);
        }
        return f;
    }

private:
    // Millimetres to the nearest outermost pixel position, hence width and height less one: at
    // 0.1925 mm per pixel, x = 781 on 800 pixels is 18 pixels or 3.47 mm from the right.
    double Edge(Mm q) const { return std::min({q.x, q.y, (m_w - 1) * m_mmX - q.x, (m_h - 1) * m_mmY - q.y}); }

    void Tap(const std::vector<Mm>& p, Figures& f) const
    {
        for (const Line& v : m_lines) {
            for (const Line& h : m_lines) {
                if (!v.vertical || h.vertical) {
                    continue;
                }
                const double dx = p[0].x - v.position * m_mmX, dy = p[0].y - h.position * m_mmY;
                const double d = std::sqrt(dx * dx + dy * dy);
                // Keeps the nearest crossing within 10 mm. maxOffset may be read only once a
                // crossing is set, so the order of these tests matters. On the 300 x 200 panel a
                // tap at (80, 148) meets (15, 144) at 8.7 mm, then (82, 100) at 6.4 mm, then (82,
                // 144) at 0.6 mm.
                if (d <= 10.0 && (!f.crossing || d < *f.maxOffset)) {
                    f.crossing = std::make_pair(v.position, h.position);
                    f.dx = dx;
                    f.dy = dy;
                    f.maxOffset = d;
                }
            }
        }
        if (f.crossing) {
            f.judged = true;
            f.pass = *f.maxOffset <= (Edge(p[0]) < 3.5 ? 2.0 : 1.0);
        }
    }

    void Hold(const std::vector<measure::Sample>& s, const std::vector<Mm>& p, Figures& f) const
    {
        double widest = 0;
        for (std::size_t i = 0; i < p.size(); ++i) {
            for (std::size_t j = 0; j < p.size(); ++j) {
                // Both samples of a pair must come 100 ms or more after landing. With no such
                // samples widest stays 0 and the hold passes.
                if (s[i].tMs - s[0].tMs >= 100 && s[j].tMs - s[0].tMs >= 100) {
                    widest = std::max(widest, std::hypot(p[i].x - p[j].x, p[i].y - p[j].y));
                }
            }
        }
        f.jitter = widest;
        f.judged = true;
        f.pass = widest <= (Edge(p[0]) < 3.5 ? 1.0 : 0.5);
    }

    void Trace(const std::vector<measure::Sample>& s, const std::vector<Mm>& p, Figures& f) const;

    int m_w, m_h;
    double m_mmX, m_mmY;
    std::vector<Line> m_lines;
};

// The largest residual of v on u by the raw-sum normal equations, in long double.
inline std::optional<double> RawFit(const std::vector<Mm>& p, bool xOnY)
{
    long double n = p.size(), su = 0, sv = 0, suu = 0, suv = 0;
    for (const Mm& q : p) {
        const long double u = xOnY ? q.y : q.x, v = xOnY ? q.x : q.y;
        su += u;
        sv += v;
        suu += u * u;
        suv += u * v;
    }
    const long double det = n * suu - su * su;
    // The determinant is n squared times the variance of u, so samples with almost no spread along
    // u get no fit, such as y on x for an exactly vertical trace.
    if (det <= 1e-9L * n * n) {
        return std::nullopt;
    }
    const long double b = (n * suv - su * sv) / det, a = (sv - b * su) / n;
    long double worst = 0;
    for (const Mm& q : p) {
        const long double u = xOnY ? q.y : q.x, v = xOnY ? q.x : q.y;
        worst = std::max(worst, std::fabs(v - (a + b * u)));
    }
    return static_cast<double>(worst);
}

inline void Oracle::Trace(const std::vector<measure::Sample>& s, const std::vector<Mm>& p, Figures& f) const
{
    // The path's length as the sum of its segments' Euclidean lengths, summed
    // in order: a sample that lies exactly at 10 % is then kept or left out
    // alike by both reckonings.
    std::vector<double> along{0};
    for (std::size_t i = 1; i < p.size(); ++i) {
        const double dx = p[i].x - p[i - 1].x, dy = p[i].y - p[i - 1].y;
        along.push_back(along.back() + std::sqrt(dx * dx + dy * dy));
    }
    std::vector<std::size_t> kept;
    for (std::size_t i = 0; i < p.size(); ++i) {
        // Drops the first and last tenth by distance travelled, not by sample count. Some sample
        // must fall between, as the ends of k are read below.
        if (along[i] >= 0.1 * along.back() && along[i] <= 0.9 * along.back()) {
            kept.push_back(i);
        }
    }
    std::vector<Mm> k;
    for (std::size_t i : kept) {
        k.push_back(p[i]);
    }
    // Report rate: samples unlike the one before, over the whole stroke.
    std::vector<double> moved;
    for (std::size_t i = 1; i < s.size(); ++i) {
        if (s[i].x != s[i - 1].x || s[i].y != s[i - 1].y) {
            moved.push_back(s[i].tMs);
        }
    }
    if (moved.size() >= 2 && moved.back() > moved.front()) {
        f.rate = (moved.size() - 1) * 1000.0 / (moved.back() - moved.front());
    }
    // The angle away from vertical, whichever way the stroke ran: 0 is straight up or down, 90
    // straight across.
    const double degrees = std::atan2(std::fabs(k.back().x - k[0].x), std::fabs(k.back().y - k[0].y)) * 180 / std::numbers::pi;
    const bool vertical = degrees <= 10, horizontal = degrees >= 80;
    double runLow = 1e300, runHigh = -1e300, mean = 0;
    for (const Mm& q : p) {
        runLow = std::min(runLow, vertical ? q.y : q.x);
        runHigh = std::max(runHigh, vertical ? q.y : q.x);
    }
    for (const Mm& q : k) {
        mean += (vertical ? q.x : q.y) / k.size();
    }
    // The run is taken over the whole stroke, not just the kept part. 54 pixels down the desk
    // panel are 14.8 mm, so such a trace gets at most a rate and no verdict.
    if ((!vertical && !horizontal) || runHigh - runLow < 20) {
        return;
    }
    const double scale = vertical ? m_mmX : m_mmY;
    for (const Line& l : m_lines) {
        // Unlike a tap's 10 mm, no distance is too far: a vertical trace at x = 700 is measured
        // against the line at 527.
        if (l.vertical == vertical &&
            (!f.line || std::fabs(l.position * scale - mean) < std::fabs(f.line->position * scale - mean))) {
            f.line = l;
        }
    }
    double worst = 0, sum = 0, squares = 0, inside = 0;
    bool accurate = true;
    for (std::size_t i : kept) {
        const double off = (vertical ? p[i].x : p[i].y) - f.line->position * scale;
        worst = std::max(worst, std::fabs(off));
        sum += off;
        squares += off * off;
        // The limit is chosen sample by sample, so a trace gets the wider 2 mm only where it runs
        // near an edge.
        accurate = accurate && std::fabs(off) <= (Edge(p[i]) < 3.5 ? 2.0 : 1.0);
        const double pixel = std::floor(vertical ? s[i].x : s[i].y);
        inside += pixel >= f.line->low && pixel <= f.line->high;
    }
    f.maxOffset = worst;
    f.meanOffset = sum / kept.size();
    f.rmsOffset = std::sqrt(squares / kept.size());
    f.inside = inside / kept.size();
    const auto a = RawFit(k, true), b = RawFit(k, false);
    // Fitting along the wrong axis gives large residuals or no fit at all, so the smaller result
    // is the one that suits the trace's direction.
    f.linearity = a && b ? std::min(*a, *b) : (a ? *a : (b ? *b : 0.0));
    f.judged = true;
    // An empty rate doesn't fail the trace. The rate is held to a bare 60 with no allowance for
    // the clock's rounding, so strokes that depend on that allowance can't be compared with this
    // verdict.
    f.pass = accurate && *f.linearity <= 1.0 && (!f.rate || *f.rate >= 60) && *f.inside >= 1.0;
}

}  // namespace measure_oracle
