#pragma once

#include "tests/support/TGazeScript.h"

// Gaze whose figures are worked out by hand, at 500 samples a second (2 ms
// each), for the tests of the quality table, the events and a study's tables.
namespace StudyScripts {

// Invalid runs of 60 ms at the start and 80 ms at the end, and a blink of 60 ms
// between fixations of 120 and 100 ms. Quality: 210 samples, 420 ms, 52.38 %
// valid, one blink of 60 ms, the longest gap 80 ms; 59 steps in the first
// fixation (30 of 6 units, 29 of 4) and 49 in the second (25 and 24):
// precision sqrt((1080 + 464 + 900 + 384) / 108) = 5.117.
inline TGazeScript Quality()
{
    return TGazeScript().Blink(30).Fixate(100, 100, 60).Blink(30).Fixate(300, 200, 50).Blink(40);
}

// Fixations of 120 ms at (103, 102), (253, 102) and (253, 102); a saccade of
// 4 ms between the first two, from (100, 104) to (250, 100) over two samples
// between them (amplitude 150.05, the longest step sqrt(50² + 4²) units in
// 2 ms: 25079.9 units/s); a blink of 60 ms before the third, with no saccade
// across it.
inline TGazeScript Events()
{
    return TGazeScript()
        .Fixate(100, 100, 60)
        .Look(150, 100)
        .Look(200, 100)
        .Fixate(250, 100, 60)
        .Blink(30)
        .Fixate(250, 100, 60);
}

} // namespace StudyScripts
