// The guided check as a state machine: fed with finished strokes (as the
// measuring session records them), the number of contacts down, the operator's
// back and abort requests and the clock, it says which step is due, why a
// stroke did not count (a stray, which costs no try), and each step's outcome.
// It neither draws nor waits.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "check/Steps.h"
#include "health/Coverage.h"
#include "health/Rules.h"
#include "measure/Session.h"

namespace check {

constexpr int kMaxTries = 3;                 // per step
constexpr int kMaxStrays = 3;                // strokes in a row not aimed at the step that fail it
constexpr double kLineCoverage = 0.8;        // share of a line's length a trace must run along
constexpr double kHoldCheckMs = 3000.0;      // how long the hold step's finger stays down
constexpr double kTargetReachMm = 10.0;      // a tap or the hold counts this close to its crossing
constexpr int kDefaultContacts = 5;          // fingers down at once, the common minimum
constexpr int kContactsRounds = 3;           // landings of fingers the contacts step allows
constexpr double kContactsIdleMs = 30000.0;  // the contacts step fails after this long with no contact
constexpr std::size_t kGhostsKept = 1000;    // the hands-off step keeps this many ghosts, and counts the rest
constexpr double kMaxHandsOffSeconds = 3600;  // the longest hands-off step
// The separation step: two contacts become one when one lifts and the other is
// within kMergeReachMm of where it lifted, then or at its next report within
// kMergeWithinMs; a merge while farther apart than the
// limit (kDefaultSeparationMm unless given) fails it. Two contacts closer than
// kTogetherMm were pressed together; drawn kApartMm apart after that they pass.
constexpr double kMergeReachMm = 10.0;
constexpr double kMergeWithinMs = 100.0;  // the next report of the one left counts this soon after the lift
constexpr double kDefaultSeparationMm = 12.0;
constexpr double kTogetherMm = 25.0;
constexpr double kApartMm = 40.0;
constexpr int kSeparationRounds = 3;  // merges the separation step allows
constexpr double kWipeIdleMs = 60000.0;       // the wipe step fails after this long with no newly touched cell
constexpr std::size_t kWipeKept = 100;        // the wipe step names this many untouched cells, breaks and gaps

enum class StepVerdict { Pending, Pass, Fail, Skipped };

// Why the last stroke of a step was not counted (a stray, which costs no
// try), or why the step failed.
enum class Reason {
    None,
    OtherLine,       // the trace followed another line
    NoLine,          // the trace followed no line
    TooShort,        // the trace ran along less than kLineCoverage of the line
    NotATrace,       // a tap or a hold on a line step
    NotATap,         // a trace or a hold on a tap step
    OffTarget,       // a tap or hold farther than kTargetReachMm from the crossing
    HoldTooShort,    // lifted before kHoldCheckMs
    NotAHold,        // moved during the hold
    FailedLimits,    // measured, and outside the limits
    TooFewContacts,  // every finger lifted before enough were down together
    NoContact,       // the contacts step saw no contact for kContactsIdleMs
    NoTraceAlong,    // kMaxStrays strays in a row on a line step
    NoTapOnTarget,   // ... on a tap step
    NoHoldOnTarget,  // ... on the hold step
    Ghost,           // a contact landed during the hands-off step
    StuckContact,    // a contact became stuck during the hands-off step
    MergedApart,     // two contacts merged farther apart than the separation limit
    Merged,          // two contacts merged kSeparationRounds times before drawn apart
    WipeUntouched,   // the wipe step saw no newly touched cell for kWipeIdleMs
    WipeBreak,       // the panel lost a contact during the wipe step
    WipeGap          // a trace of the wipe step jumped
};

// Two contacts that became one: where and when the lifted one was, and how
// far apart the two were last reported together, centre to centre.
struct Merge {
    double tMs = 0;       // since the check started
    double x = 0, y = 0;  // client pixels
    double distanceMm = 0;
};

// A cell of the wipe step's coverage grid.
struct Cell {
    int column = 0;
    int row = 0;
    bool operator==(const Cell&) const = default;
};

// A contact that landed while no one was to touch the screen.
struct Ghost {
    double tMs = 0;            // since the check started
    double x = 0, y = 0;       // client pixels
    std::int64_t contact = 0;  // the contact's id
};

// Where a contact landed, as far as the hands-off step cares: a tap in the
// quit box or the clear zone does there what it does in every step.
enum class Zone { None, QuitBox, ClearZone };

// Whether a step failed for `reason` because its strays ran out.
bool StraysFailed(Reason reason);

// The place of a stroke left out of the session's strokes past their cap: it
// is judged all the same, and named in no step.
inline constexpr std::size_t kLeftOut = static_cast<std::size_t>(-1);

struct StepOutcome {
    StepVerdict verdict = StepVerdict::Pending;
    int tries = 0;                     // measured tries; a stray costs none
    int strays = 0;                    // strays since the last measured try
    std::optional<int> sharePercent;   // how much of the line the last stray ran along, when too short
    std::vector<std::size_t> strokes;  // the session's indices of the tries that were measured
    std::optional<std::size_t> best;   // the one that counts
    Reason reason = Reason::None;      // of the last stroke, or why the step failed
    int contactsMost = 0;              // the contacts step: most down together
    std::vector<Ghost> ghosts;         // the hands-off step: the first kGhostsKept ghosts
    int ghostsDropped = 0;             // ... and how many more there were
    int stuck = 0;                     // ... and the contacts that became stuck during it
    // The separation step: the least distance between two contacts down
    // together, centre to centre (mm), and its merges.
    std::optional<double> separationMm;
    std::vector<Merge> merges;
    std::vector<Cell> untouched;       // the wipe step: the first kWipeKept cells left untouched
    int untouchedCount = 0;            // ... how many in all
    std::string untouchedMost;         // ... the ninth of the screen with the most, "bottom right"
    std::vector<health::Spot> breaks;  // ... the first kWipeKept breaks and gaps,
    std::vector<health::Spot> gaps;
    int breaksCount = 0;  // ... and how many in all
    int gapsCount = 0;
    // When the step became due and when it got its verdict, ms since the check
    // started; nothing for a step not reached or not ended.
    std::optional<double> startedMs;
    std::optional<double> endedMs;
};

enum class State { Running, Passed, Failed, Aborted, TimedOut };

struct CheckConfig {
    int contacts = kDefaultContacts;  // 0 leaves the contacts step out
    double timeoutMs = 0;             // from the start; 0 for none
    bool allowMouse = false;          // a mouse or pointer stands in for a finger
    double handsOffMs = 0;            // the hands-off step's length, first of all; 0 leaves it out
    bool separation = false;          // the separation step after the contacts step
    // The separation step fails on a merge of two contacts farther apart than this, mm.
    double separationMm = kDefaultSeparationMm;
    bool wipe = false;                // the wipe step after the lines
};

class Check {
public:
    Check(const measure::Screen& screen, const measure::Limits& limits, CheckConfig config, double startMs = 0);

    std::span<const Step> Steps() const { return m_steps; }
    std::span<const StepOutcome> Outcomes() const { return m_outcomes; }
    // The step due; Steps().size() once every step has its verdict.
    std::size_t Current() const { return m_current; }
    State GetState() const { return m_state; }
    bool Running() const { return m_state == State::Running; }
    bool EscapeArmed() const { return m_escapeArmed; }
    int ContactsWanted() const { return m_config.contacts; }
    bool MouseAllowed() const { return m_config.allowMouse; }
    double HandsOffMs() const { return m_config.handsOffMs; }
    bool Separation() const { return m_config.separation; }
    double SeparationLimitMm() const { return m_config.separationMm; }
    bool Wipes() const { return m_config.wipe; }
    // Whether the wipe step is due, and the cells its strokes touched so far.
    bool WipeDue() const;
    const health::Coverage& WipeCoverage() const { return m_wipe; }
    int ContactsDown() const { return m_contactsDown; }
    const measure::Screen& GetScreen() const { return m_screen; }
    // The session's index of the last stroke, when it was a measured try outside the limits.
    std::optional<std::size_t> FailedTry() const { return m_failedTry; }
    // The step the last stroke failed, until the next stroke.
    std::optional<std::size_t> FailedStep() const { return m_failedStep; }

    // A stroke ended; `index` is its place in the session's strokes, or
    // kLeftOut for one the session measured but keeps no place for.
    void OnStroke(std::size_t index, const measure::StrokeRecord& stroke);
    // The number of contacts down changed at `nowMs` (the clock Tick counts on).
    void OnContactsDown(int down, double nowMs);
    // A contact (the mouse where it stands in for a finger) landed at (x, y),
    // client pixels, in `zone`; it lifted, in `zone`, as the primary contact
    // or not; one became stuck. Only the hands-off step judges them.
    void OnLanding(measure::ContactKey contact, double x, double y, Zone zone, double nowMs);
    void OnLift(measure::ContactKey contact, Zone zone, bool primary);
    void OnStuck();
    // A touch contact landed, moved or lifted at (x, y), client pixels, or
    // became stuck: only the separation step judges them, from the contacts
    // that land during it; a stuck one is no longer one of them.
    enum class Phase { Down, Move, Up, Stuck };
    void OnContact(measure::ContactKey contact, double x, double y, Phase phase, double nowMs);
    // A contact down before the check began (the tap that started the program):
    // the hands-off step ignores it until it lifts.
    void AlreadyDown(measure::ContactKey contact);
    // The hands-off step's time left in whole seconds, rounded up; 0 when it is not due.
    int SecondsLeft() const;
    // Back to the step before the one due (or the same step afresh at the first), its tries forgotten.
    void Back();
    // The first Escape asks for a second; the second aborts. Any stroke in between forgets the first.
    void Escape();
    void Abort();
    // The time now, ms on the clock the check started on: ends the check once past its timeout.
    void Tick(double nowMs);
    // When the check is next due to change by the clock, ms: its timeout, the
    // contacts step's wait for a contact, or the hands-off step's next second
    // or end; nothing when none runs.
    std::optional<double> DueMs() const;
    // The time now, ms on the clock the check started on, for the steps' times only.
    void SetClock(double nowMs) { m_nowMs = nowMs; }
    // When the check ended (every step judged, aborted or timed out), ms since it started.
    std::optional<double> EndedMs() const { return m_endedMs; }

    // Outcomes judged elsewhere (a replayed report), one per step in order:
    // the check is then over, `unfinished` if a step has no verdict.
    void Restore(std::vector<StepOutcome> outcomes, State unfinished, std::optional<double> endedMs = std::nullopt);
    // Whether the try `candidate` (passed or not, its deciding figure) beats the step's best so far.
    static bool Beats(bool pass, std::optional<double> figure, bool bestPass, std::optional<double> bestFigure);

private:
    struct Try {
        Try(Reason why, bool passed = false, std::optional<int> share = std::nullopt)
            : reason(why), pass(passed), sharePercent(share)
        {
        }
        Reason reason;  // None: measured and counted
        bool pass;
        std::optional<int> sharePercent;  // a trace too short: how much of the line it ran along
    };

    Try JudgeLine(const Step& step, const measure::StrokeRecord& stroke) const;
    Try JudgeTap(const Step& step, const measure::StrokeRecord& stroke) const;
    Try JudgeHold(const Step& step, const measure::StrokeRecord& stroke) const;
    bool NearTarget(const Step& step, const measure::Sample& at) const;
    void Count(std::size_t index, const measure::StrokeRecord& stroke, Try judged);
    void Stray(const Step& step, Try judged);
    void Advance(StepVerdict verdict);
    std::optional<double> ContactsDueMs() const;
    bool HandsOffDue() const;
    std::optional<double> HandsOffEndMs() const;
    std::optional<double> HandsOffDueMs() const;
    void EndHandsOff();
    void JudgeWipe(const measure::StrokeRecord& stroke);
    std::optional<double> WipeDueMs() const;
    void EndWipe(Reason reason);
    void StartWipe();
    void HoldContactsDown();
    void AddGhost(const Ghost& ghost);
    bool SeparationDue() const;
    void Separate(double nowMs);
    void LiftApart(std::size_t lifted, double nowMs);
    bool MergesInto(measure::ContactKey survivor, double x, double y, double nowMs);
    void AddMerge(const Merge& merge);
    double DistanceMm(double dxPx, double dyPx) const;
    void End(State state);
    double SinceStartMs() const { return m_nowMs - m_startMs; }

    measure::Screen m_screen;
    measure::Limits m_limits;
    CheckConfig m_config;
    double m_startMs;
    double m_nowMs;
    std::optional<double> m_endedMs;
    std::vector<Step> m_steps;
    std::vector<StepOutcome> m_outcomes;
    // What the best try of each step was chosen by: its verdict, then its deciding figure.
    struct Best {
        bool pass = false;
        std::optional<double> figure;
    };
    std::vector<Best> m_best;
    std::size_t m_current = 0;
    std::optional<std::size_t> m_failedTry;
    std::optional<std::size_t> m_failedStep;
    State m_state = State::Running;
    bool m_escapeArmed = false;
    int m_contactsDown = 0;
    double m_lastMs = 0;       // the latest time the check was told of, ms
    double m_idleSinceMs = 0;  // the contacts step: since when no contact is down, ms
    // The hands-off step's view of the contacts: every one down; those down
    // when it began, ignored until they lift; landings in a zone, a ghost
    // unless they end as a tap there; and those down when it ended, whose
    // strokes no later step counts.
    struct Landing {
        measure::ContactKey contact;
        Ghost ghost;
        Zone zone = Zone::None;
    };
    std::vector<measure::ContactKey> m_down;
    std::vector<measure::ContactKey> m_held;
    std::vector<Landing> m_inZone;
    std::vector<measure::ContactKey> m_spent;
    // The separation step's view: the contacts that landed during it, where
    // they are; whether two were pressed together since the last merge; and
    // the contact left when one of two lifted, until its next report tells a
    // merge from a lift.
    struct Spot {
        measure::ContactKey contact;
        double x = 0, y = 0;
    };
    std::vector<Spot> m_spots;
    bool m_together = false;
    struct Lifted {
        measure::ContactKey survivor;
        Merge merge;
    };
    std::optional<Lifted> m_lifted;
    // The wipe step's own coverage, the lift of its last stroke (a break is a
    // landing that continues it), and since when no new cell was touched.
    health::Coverage m_wipe;
    std::optional<health::Lift> m_wipeLift;
    double m_wipeSinceMs = 0;
    std::vector<double> m_scratch;
};

// The check's figures as they decide between tries: a trace's or tap's largest
// offset, a hold's jitter (mm).
std::optional<double> DecidingFigure(const measure::StrokeFigures& figures);

}  // namespace check
