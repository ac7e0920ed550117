#include "tools/TDemoGaze.h"

#include <algorithm>
#include <cmath>
#include <random>

namespace {

// Uniform and normal numbers from a fixed engine by our own formulas, so the
// demo data come out the same with any standard library.
class TRandom
{
public:
    explicit TRandom(uint32_t seed) : FEngine(seed) {}
    double Uniform() { return (double(FEngine() >> 8) + 0.5) / double(1u << 24); }
    double Uniform(double low, double high) { return low + (high - low) * Uniform(); }
    double Normal(double sd) { return sd * std::sqrt(-2 * std::log(Uniform())) * std::cos(2 * M_PI * Uniform()); }

private:
    std::mt19937 FEngine;
};

struct TSaccade
{
    double start = -1;
    double length = 0;
    TTargetPath::TPoint from;
    TTargetPath::TPoint to;
};

constexpr double CatchUpDistance = 7.0; // tracker units
constexpr double RefractorySeconds = 0.18;

int Clamp(double value, int high)
{
    return std::clamp(int(std::lrint(value)), 0, high - 1);
}

// Moments that come now and then and last a while: glances away, lost
// tracking. They draw from an engine of their own, so a person without them
// watches exactly as the demo recording does.
class TEpisodes
{
public:
    TEpisodes(TRandom& random, double perMinute, double shortest, double longest)
        : FRandom(random), FPerMinute(perMinute), FShortest(shortest), FLongest(longest)
    {
        if (perMinute > 0)
            FNext = Gap();
    }

    // Whether one goes on at `t`; Started() tells whether it began just now.
    bool At(double t)
    {
        FStarted = false;
        if (FPerMinute <= 0)
            return false;
        if (t >= FEnd && t >= FNext) {
            FEnd = t + FRandom.Uniform(FShortest, FLongest);
            FNext = FEnd + Gap();
            FStarted = true;
        }
        return t < FEnd;
    }
    bool Started() const { return FStarted; }

private:
    double Gap() { return FRandom.Uniform(0.5, 1.5) * 60.0 / FPerMinute; }

    TRandom& FRandom;
    double FPerMinute;
    double FShortest;
    double FLongest;
    double FNext = 0;
    double FEnd = -1;
    bool FStarted = false;
};

} // namespace

std::vector<TDemoGaze::TSample> TDemoGaze::Generate(const TTargetPath& path, int samplesPerSecond, uint32_t seed)
{
    TPerson person;
    person.Seed = seed;
    return Generate(path, samplesPerSecond, person);
}

std::vector<TDemoGaze::TSample> TDemoGaze::Generate(const TTargetPath& path, int samplesPerSecond,
                                                    const TPerson& person)
{
    TRandom random(person.Seed);
    TRandom episodes(person.Seed ^ 0x9e3779b9u);
    TEpisodes glances(episodes, person.GlancesPerMinute, 0.4, 1.2);
    TEpisodes losses(episodes, person.LossesPerMinute, 0.6, 2.0);
    const int count = int((person.LeadSeconds + path.Duration() + person.TailSeconds) * samplesPerSecond);
    const double step = 1.0 / samplesPerSecond;
    std::vector<TSample> samples;
    samples.reserve(size_t(count));

    TTargetPath::TPoint gaze = path.At(-person.LeadSeconds);
    TTargetPath::TPoint previousTarget = gaze;
    TTargetPath::TPoint glanceAt;
    TSaccade saccade;
    double lastSaccadeEnd = 0;
    double nextBlink = random.Uniform(2.0, 4.0) * person.BlinkInterval;
    double blinkLength = random.Uniform(0.10, 0.20);
    for (int i = 0; i < count; ++i) {
        const double t = i * step;
        TTargetPath::TPoint target = path.At(t - person.LeadSeconds);
        if (glances.At(t)) {
            if (glances.Started())
                glanceAt = path.Landmarks()[size_t(episodes.Uniform() * double(path.Landmarks().size()))];
            // Held still on the landmark, so the pursuit adds nothing.
            target = previousTarget = glanceAt;
        }
        if (saccade.start >= 0) {
            const double share = std::min(1.0, (t - saccade.start) / saccade.length);
            const double eased = (1 - std::cos(share * M_PI)) / 2;
            gaze = {saccade.from.x + (saccade.to.x - saccade.from.x) * eased,
                    saccade.from.y + (saccade.to.y - saccade.from.y) * eased};
            if (share >= 1) {
                saccade.start = -1;
                lastSaccadeEnd = t;
            }
        } else {
            gaze.x += person.PursuitGain * (target.x - previousTarget.x) + random.Normal(person.Jitter);
            gaze.y += person.PursuitGain * (target.y - previousTarget.y) + random.Normal(person.Jitter);
            const double error = std::hypot(target.x - gaze.x, target.y - gaze.y);
            if (error > CatchUpDistance && t - lastSaccadeEnd > RefractorySeconds) {
                // Lands a little off target, as real saccades do.
                saccade = {
                    t, 0.025 + error * 0.0018, gaze, {target.x + random.Normal(1.5), target.y + random.Normal(1.5)}};
            }
        }
        previousTarget = target;

        double pupil = 70 + 9 * std::sin(2 * M_PI * t / 23.0) + random.Normal(0.8);
        if (t >= nextBlink) {
            // The lid closes and opens over about two samples each way.
            const double into = t - nextBlink;
            const double closing = std::clamp(std::min(into, blinkLength - into) / 0.035, 0.0, 1.0);
            pupil *= 1 - closing;
            if (into >= blinkLength) {
                nextBlink = t + random.Uniform(3.0, 6.0) * person.BlinkInterval;
                blinkLength = random.Uniform(0.10, 0.20);
            }
        }
        if (losses.At(t))
            pupil = 0;
        samples.push_back({Clamp(gaze.x, TTargetPath::Width), Clamp(gaze.y, TTargetPath::Height),
                           std::clamp(int(std::lrint(pupil)), 0, 255)});
    }
    return samples;
}
