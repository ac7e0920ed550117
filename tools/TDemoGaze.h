#pragma once
#include <cstdint>
#include <vector>

#include "tools/TTargetPath.h"

// A deterministic, lifelike gaze that watches a TTargetPath: it fixates with
// small jitter, pursues the gliding target with catch-up saccades, and blinks
// every few seconds, when the pupil drops to 0. A person may watch otherwise:
// start before the scene and go on after it, follow more or less closely,
// glance at other landmarks, and lose the tracker for a while.
class TDemoGaze
{
public:
    struct TSample
    {
        int horz = 0;
        int vert = 0;
        int pupil = 0;
    };

    // How one person watches; the defaults are the demo recording's.
    struct TPerson
    {
        uint32_t Seed = 2026;
        double LeadSeconds = 0;      // recorded before the scene starts
        double TailSeconds = 0;      // recorded after it ends
        double PursuitGain = 0.7;    // how closely the gaze follows a gliding target
        double Jitter = 0.35;        // tracker units, each sample
        double BlinkInterval = 1.0;  // times the usual 3 to 6 s between blinks
        double GlancesPerMinute = 0; // looks at another landmark for a moment
        double LossesPerMinute = 0;  // stretches of lost tracking, 0.6 to 2 s each
    };

    static std::vector<TSample> Generate(const TTargetPath& path, int samplesPerSecond, uint32_t seed = 2026);
    static std::vector<TSample> Generate(const TTargetPath& path, int samplesPerSecond, const TPerson& person);
};
