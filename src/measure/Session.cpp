#include "measure/Session.h"

#include <algorithm>
#include <utility>

#include "measure/StrokeMath.h"

namespace measure {

namespace {

// Room for the first samples of a stroke: a tap's few fit, and a longer
// stroke grows its buffer; a finished stroke keeps only what it uses.
constexpr std::size_t kFirstSamples = 8;

// Strokes kept of any kind; the places after them are the lines' own.
constexpr std::size_t kAnyStrokes = kMaxStrokes - static_cast<std::size_t>(pattern::kReferenceLineCount);

void Closer(std::optional<double>& reach, double mm)
{
    mm = std::max(mm, 0.0);
    if (!reach || mm < *reach) {
        reach = mm;
    }
}

}  // namespace

Session::Session(const Screen& screen, const Limits& limits) : m_screen(screen), m_limits(limits) {}

Session::OpenStroke* Session::Find(ContactKey contact)
{
    for (OpenStroke& stroke : m_open) {
        if (stroke.contact == contact) {
            return &stroke;
        }
    }
    return nullptr;
}

void Session::Append(OpenStroke& stroke, Sample sample)
{
    const double mmX = m_screen.size.MmPerPixelX(), mmY = m_screen.size.MmPerPixelY();
    Closer(m_edgeReach.left, sample.x * mmX);
    Closer(m_edgeReach.top, sample.y * mmY);
    Closer(m_edgeReach.right, (m_screen.width - 1 - sample.x) * mmX);
    Closer(m_edgeReach.bottom, (m_screen.height - 1 - sample.y) * mmY);
    if (stroke.samples.size() < kKeptSampleCap) {
        stroke.samples.push_back(sample);
    } else {
        ++m_samplesDropped;
        if (m_watcher != nullptr) {
            m_watcher->PastCap(stroke.contact, sample);
        }
    }
}

void Session::Down(ContactKey contact, bool primary, std::string_view device, Sample sample)
{
    if (const OpenStroke* open = Find(contact)) {
        Finish(contact, open->samples.back().tMs);
    }
    m_open.push_back(OpenStroke{contact, primary, std::string(device), {}});
    m_open.back().samples.reserve(kFirstSamples);
    if (m_watcher != nullptr) {
        m_watcher->Landed(contact, sample);
    }
    Append(m_open.back(), sample);
    m_contactsMost = std::max(m_contactsMost, static_cast<int>(m_open.size()));
}

void Session::Move(ContactKey contact, Sample sample)
{
    if (OpenStroke* stroke = Find(contact)) {
        Append(*stroke, sample);
    }
}

void Session::Up(ContactKey contact, Sample sample)
{
    if (OpenStroke* stroke = Find(contact)) {
        Append(*stroke, sample);
        Finish(contact, sample.tMs);
    }
}

void Session::CutShort(ContactKey contact, double tMs)
{
    if (Find(contact) != nullptr) {
        Finish(contact, tMs);
    }
}

// Measures the stroke, keeps as many of its samples as the cap allows, and
// adds it to the session's figures.
void Session::Finish(ContactKey contact, double endMs)
{
    OpenStroke* open = Find(contact);
    StrokeRecord record{open->contact, open->primary, std::move(open->device), std::move(open->samples), {}};
    if (open != &m_open.back()) {
        std::swap(*open, m_open.back());
    }
    m_open.pop_back();
    if (m_watcher != nullptr) {
        m_watcher->Ended(record.contact, record.samples, endMs);
    }

    record.figures = MeasureStroke(record.samples, endMs, m_screen, m_limits);
    const StrokeFigures& figures = record.figures;
    if (figures.kind == StrokeKind::Trace && figures.reportRateHz &&
        (!m_lowestReportRateHz || *figures.reportRateHz < *m_lowestReportRateHz)) {
        m_lowestReportRateHz = figures.reportRateHz;
        m_lowestReportRateFails =
            !ReportRateMeets(record.samples, m_screen.timestampResolutionMs, m_limits[Limit::ReportRate]);
    }
    Keep(std::move(record));
}

// Into Strokes() while there is room; past it a line's trace takes the line's
// own place (its earlier trace there, now superseded, is dropped) and any
// other stroke is dropped, held only as the latest finished.
void Session::Keep(StrokeRecord record)
{
    const std::uint64_t n = m_strokesMeasured++;
    const int line = AimedLine(record.figures);
    std::optional<std::size_t>* latest = line >= 0 ? &m_lineStrokes[static_cast<std::size_t>(line)] : nullptr;
    m_latestAt = PlaceFor(latest);
    if (!m_latestAt) {
        Drop(record);
        m_leftOut = std::move(record);
        return;
    }
    const std::size_t at = *m_latestAt;
    if (n == m_inOrder && at == n) {
        ++m_inOrder;
    }
    if (latest != nullptr) {
        *latest = at;
    }
    Place(at, std::move(record));
}

// Where a stroke aiming at the line of `latest` (none for any other) goes:
// the end while there is room, past it only a line's trace, in its line's own
// place once that lies past the first kAnyStrokes.
std::optional<std::size_t> Session::PlaceFor(const std::optional<std::size_t>* latest)
{
    const std::size_t end = m_strokes.size();
    if (end < kAnyStrokes) {
        return end;
    }
    if (latest == nullptr) {
        return std::nullopt;
    }
    if (!*latest || **latest < kAnyStrokes) {
        return end;
    }
    const std::size_t at = **latest;
    Drop(m_strokes[at]);
    m_samplesKept -= m_strokes[at].samples.size();
    m_inOrder = std::min<std::uint64_t>(m_inOrder, at);  // the stroke finished there before is gone
    return at;
}

// The record at `at`, the end or a superseded trace's place, with the samples
// the session still has room for.
void Session::Place(std::size_t at, StrokeRecord record)
{
    const std::size_t room = kKeptSampleCap - m_samplesKept;
    if (record.samples.size() > room) {
        m_samplesDropped += record.samples.size() - room;
        record.samples.resize(room);
    }
    record.samples.shrink_to_fit();
    m_samplesKept += record.samples.size();
    if (at < m_strokes.size()) {
        m_strokes[at] = std::move(record);
        return;
    }
    // Grown by doubling up to the cap, not past it.
    if (m_strokes.size() == m_strokes.capacity()) {
        m_strokes.reserve(std::min(std::max<std::size_t>(2 * m_strokes.capacity(), 16), kMaxStrokes));
    }
    m_strokes.push_back(std::move(record));
}

// Counted as left out; a failed tap or hold still fails the session (a line's
// trace is only dropped once a later one has taken its place).
void Session::Drop(const StrokeRecord& record)
{
    ++m_strokesDropped;
    m_samplesDropped += record.samples.size();
    m_droppedFailed =
        m_droppedFailed || (record.figures.kind != StrokeKind::Trace && record.figures.verdict == Verdict::Fail);
}

std::optional<FinishedStroke> Session::Measured(std::uint64_t n) const
{
    if (n < m_inOrder) {
        return FinishedStroke{&m_strokes[static_cast<std::size_t>(n)], static_cast<std::size_t>(n)};
    }
    if (n + 1 == m_strokesMeasured) {
        return FinishedStroke{m_latestAt ? &m_strokes[*m_latestAt] : &m_leftOut, m_latestAt};
    }
    return std::nullopt;
}

bool Session::Counts(std::size_t index) const
{
    const StrokeFigures& figures = m_strokes[index].figures;
    const int line = AimedLine(figures);
    return figures.kind != StrokeKind::Trace || (line >= 0 && m_lineStrokes[static_cast<std::size_t>(line)] == index);
}

SessionVerdict Session::Overall() const
{
    for (const std::optional<std::size_t>& line : m_lineStrokes) {
        if (!line) {
            return SessionVerdict::Incomplete;
        }
    }
    if (m_droppedFailed) {
        return SessionVerdict::Fail;
    }
    for (std::size_t i = 0; i < m_strokes.size(); ++i) {
        if (Counts(i) && m_strokes[i].figures.verdict == measure::Verdict::Fail) {
            return SessionVerdict::Fail;
        }
    }
    return SessionVerdict::Pass;
}

}  // namespace measure
