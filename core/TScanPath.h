#pragma once

#include "eyedata/TFixationDetector.h"

#include <QPoint>

#include <vector>

class QImage;
struct TCompositionInput;

// The scan path over the trail: the fixations inside the trail's window as
// circles whose area grows with their duration, joined in order by lines and
// numbered. The fixations are found once per recording and limits; a
// composition only walks those inside its window.
class TScanPath
{
public:
    // Draws the fixations that have begun by sample `index` and end at or after
    // sample `start`. One still under way at `index` is as long as it has lasted.
    static void Draw(QImage& picture, int start, int index, const TCompositionInput& input);

    // The first of `fixations` (in order) that ends at or after sample `start`.
    static std::vector<TFixation>::const_iterator FirstFrom(const std::vector<TFixation>& fixations, int start);
    // Where a fixation is drawn: its mean position scaled from the eye data's
    // units as the samples are, calibration offsets included.
    static QPoint Centre(const TFixation& fixation, const TCompositionInput& input);
    // The circle's radius in pixels, its area in proportion to the duration.
    static int Radius(double durationMs);
};
