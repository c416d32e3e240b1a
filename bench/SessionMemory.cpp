// What a session holds after a day's strokes: 100,000 of them, taps and short
// traces in turn, fed as the stroke handlers feed them. Prints the heap the
// session holds (malloc's bytes in use, less those before it began) and the
// process's peak resident size, after each 10,000 strokes. It uses only what
// Session has long offered, so that the same program built on an earlier
// commit gives that commit's figures.
#include <malloc.h>
#include <sys/resource.h>

#include <cstdio>
#include <memory>

#include "measure/Session.h"

namespace {

const measure::Screen kScreen{1920, 1080, 10, measure::PhysicalSize::FromMillimetres({527, 296}, 1920, 1080)};

constexpr int kStrokes = 100000;

std::size_t HeapInUse()
{
    return mallinfo2().uordblks;
}

long PeakResidentKb()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

// A tap at a crossing (three samples), or a short trace of twenty across the
// screen's upper left (about 25 mm, on no line).
void Stroke(measure::Session& session, int n, double& t)
{
    const measure::ContactKey finger{2, n % 10};
    if (n % 2 == 0) {
        session.Down(finger, true, "ELAN Touchscreen Panel", measure::Sample{960, 540, t});
        session.Move(finger, measure::Sample{960.5f, 540, t + 16});
        session.Up(finger, measure::Sample{960.5f, 540.5f, t + 32});
        t += 50;
        return;
    }
    session.Down(finger, true, "ELAN Touchscreen Panel", measure::Sample{300, 300, t});
    for (int i = 1; i < 19; ++i) {
        session.Move(finger, measure::Sample{300.0f + 5 * i, 300.0f + 2 * i, t + 8 * i});
    }
    session.Up(finger, measure::Sample{395, 338, t + 152});
    t += 200;
}

}  // namespace

int main()
{
    const std::size_t before = HeapInUse();
    const long startKb = PeakResidentKb();
    auto session = std::make_unique<measure::Session>(kScreen);
    double t = 0;
    std::printf("%8s %8s %14s %16s\n", "strokes", "kept", "session heap", "peak resident");
    for (int n = 0; n < kStrokes; ++n) {
        Stroke(*session, n, t);
        if ((n + 1) % 10000 == 0) {
            std::printf("%8d %8zu %11.2f MB %13.2f MB\n", n + 1, session->Strokes().size(),
                        static_cast<double>(HeapInUse() - before) / 1e6, PeakResidentKb() / 1e3);
        }
    }
    std::printf("peak resident at start %.2f MB; samples kept %zu, dropped %llu\n", startKb / 1e3,
                session->SamplesKept(), static_cast<unsigned long long>(session->SamplesDropped()));
    return 0;
}
