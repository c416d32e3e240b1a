// Every stroke of a session, measured as it ends, and what the session adds
// up to: the latest trace of each reference line, the most contacts at once,
// the lowest report rate and how close strokes came to each edge.
//
// The stroke handlers feed it every contact's samples: Down, any number of
// Move, then Up (or CutShort when press-and-hold takes the contact over).
// A move only appends a sample; the measuring happens when the stroke ends.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "measure/Stroke.h"

namespace measure {

// Samples kept for the report, all strokes together; past it they are counted
// as dropped (the strokes are still measured on all of their samples, up to
// the same number per stroke).
constexpr std::size_t kKeptSampleCap = std::size_t{1} << 20;  // 1,048,576 samples, 16 MiB

// Strokes kept for the report, all together: the most a session holds and a
// replay reads back. Past the first kMaxStrokes - kReferenceLineCount a
// stroke is still measured and adds to the session's figures and verdict, but
// it is counted as dropped, samples and all; only a reference line's trace is
// kept, in the last kReferenceLineCount places (one a line, each taking its
// line's place again), so that the report still names each line's latest
// trace. A few hundred bytes a stroke, so a session holds at most a few MB of
// strokes beside its samples.
constexpr std::size_t kMaxStrokes = 10000;

// Which contact a sample is of: the window system's contact id, unique among
// the contacts down on its device, and that device's id (the mouse is one
// fixed pair of the caller's choosing).
struct ContactKey {
    std::int64_t device = 0;
    std::int64_t id = 0;

    bool operator==(const ContactKey&) const = default;
};

struct StrokeRecord {
    ContactKey contact;
    bool primary = true;
    std::string device;           // the touch device's name, or "mouse"
    std::vector<Sample> samples;  // as kept for the report: maybe fewer than were measured
    StrokeFigures figures;
};

// Closest any sample came to each edge of the client area, mm; nothing before the first sample.
struct EdgeReach {
    std::optional<double> left, top, right, bottom;
};

// A finished stroke as those who follow the session see it: its record, and
// its place in Strokes(), none when it was left out past kMaxStrokes.
struct FinishedStroke {
    const StrokeRecord* record = nullptr;
    std::optional<std::size_t> place;
};

enum class SessionVerdict { Pass, Fail, Incomplete };

// What follows a session's strokes as they happen, on the session's own
// samples: each landing, each stroke's samples as it ends (every sample it was
// measured on, before the session keeps as many as it has room for) and each
// sample past a stroke's own cap, which no stroke holds. It keeps no copy of
// an open stroke.
class StrokeWatcher {
public:
    virtual void Landed(ContactKey contact, const Sample& sample) = 0;
    virtual void Ended(ContactKey contact, std::span<const Sample> samples, double endMs) = 0;
    virtual void PastCap(ContactKey contact, const Sample& sample) = 0;

protected:
    ~StrokeWatcher() = default;
};

class Session {
public:
    explicit Session(const Screen& screen, const Limits& limits = Limits{});

    // The screen and tolerance new strokes are measured on (the tolerance or
    // the display may change during a session).
    void SetScreen(const Screen& screen) { m_screen = screen; }
    const Screen& GetScreen() const { return m_screen; }
    const Limits& GetLimits() const { return m_limits; }
    // Who follows the strokes from now on; none stops it.
    void Watch(StrokeWatcher* watcher) { m_watcher = watcher; }

    // A contact lands; one still open under the same id is ended first.
    void Down(ContactKey contact, bool primary, std::string_view device, Sample sample);
    // A contact moves; ignored for a contact that is not down.
    void Move(ContactKey contact, Sample sample);
    // A contact lifts at its last sample and its stroke is measured.
    void Up(ContactKey contact, Sample sample);
    // The stroke ends here, at `tMs`, measured over the samples so far; the
    // contact's further moves and its lift are ignored.
    void CutShort(ContactKey contact, double tMs);

    // Finished strokes in the order they ended.
    std::span<const StrokeRecord> Strokes() const { return m_strokes; }
    // The index in Strokes() of each reference line's latest trace, in the pattern's order.
    const std::array<std::optional<std::size_t>, pattern::kReferenceLineCount>& LineStrokes() const
    {
        return m_lineStrokes;
    }
    int ContactsMost() const { return m_contactsMost; }
    std::optional<double> LowestReportRateHz() const { return m_lowestReportRateHz; }
    // Whether the trace of the lowest rate reports below the rate's limit, as
    // judged at the clock's resolution.
    bool LowestReportRateFails() const { return m_lowestReportRateFails; }
    const EdgeReach& EdgeReachMm() const { return m_edgeReach; }
    std::size_t SamplesKept() const { return m_samplesKept; }
    std::uint64_t SamplesDropped() const { return m_samplesDropped; }
    // Strokes measured but left out of Strokes() past kMaxStrokes.
    std::uint64_t StrokesDropped() const { return m_strokesDropped; }
    // Every stroke finished so far, kept or left out.
    std::uint64_t StrokesMeasured() const { return m_strokesMeasured; }
    // The stroke finished `n`th (from 0): at hand while it and every stroke
    // before it keep their places in order, and as the latest one, kept or
    // left out; past the cap an earlier one is no longer at hand.
    std::optional<FinishedStroke> Measured(std::uint64_t n) const;
    // Whether the stroke at `index` in Strokes() counts towards the session's
    // verdict: a line's earlier traces are superseded by its latest, a trace
    // off the pattern aims at no line, and taps and holds all count.
    bool Counts(std::size_t index) const;
    // Incomplete while a line has no trace; else Fail if a stroke that counts
    // failed, kept or dropped.
    SessionVerdict Overall() const;

private:
    struct OpenStroke {
        ContactKey contact;
        bool primary;
        std::string device;
        std::vector<Sample> samples;
    };

    OpenStroke* Find(ContactKey contact);
    void Append(OpenStroke& stroke, Sample sample);
    void Finish(ContactKey contact, double endMs);
    void Keep(StrokeRecord record);
    std::optional<std::size_t> PlaceFor(const std::optional<std::size_t>* latest);
    void Place(std::size_t at, StrokeRecord record);
    void Drop(const StrokeRecord& record);

    Screen m_screen;
    Limits m_limits;
    StrokeWatcher* m_watcher = nullptr;
    std::vector<OpenStroke> m_open;
    std::vector<StrokeRecord> m_strokes;
    std::array<std::optional<std::size_t>, pattern::kReferenceLineCount> m_lineStrokes{};
    int m_contactsMost = 0;
    std::optional<double> m_lowestReportRateHz;
    bool m_lowestReportRateFails = false;
    EdgeReach m_edgeReach;
    std::size_t m_samplesKept = 0;
    std::uint64_t m_samplesDropped = 0;
    std::uint64_t m_strokesDropped = 0;
    bool m_droppedFailed = false;  // a dropped stroke that counts failed
    std::uint64_t m_strokesMeasured = 0;
    std::uint64_t m_inOrder = 0;            // the first strokes finished, each still at its own place
    std::optional<std::size_t> m_latestAt;  // where the latest finished stroke is; none when left out
    StrokeRecord m_leftOut;                 // the latest finished stroke, when it was left out
};

}  // namespace measure
