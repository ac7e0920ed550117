#pragma once

#include "eyedata/TFixationDetector.h"

#include <QColor>
#include <QPoint>
#include <QRect>

#include <utility>
#include <vector>

class QImage;
class QPainter;
struct TCompositionInput;

// The scan path over the trail: the fixations inside the trail's window as
// outlined circles whose area grows with their duration, joined in order by
// lines and numbered, in a colour of its own with a contrasting edge so that
// it reads over any scene. The numbers grow with the picture, and one that
// would cover an earlier one (a revisit) moves beside it. The fixations are
// found once per recording and limits; a composition only walks those inside
// its window.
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
    // The numbers' height in pixels for a picture of `pictureHeight`.
    static int NumberSize(int pictureHeight);
    // The edge drawn around the scan path: black around light colours, white around dark ones.
    static QColor HaloColor(const QColor& color);
    // Where the numbers go: each box as wanted, or, where it would overlap one
    // placed before it, the nearest free place around it.
    static std::vector<QRect> PlaceNumbers(const std::vector<QRect>& wanted);

private:
    // The fixations drawn: first and one past the last.
    using TRange = std::pair<std::vector<TFixation>::const_iterator, std::vector<TFixation>::const_iterator>;
    static void DrawLines(QPainter& painter, TRange range, const TCompositionInput& input);
    // A fixation still under way at `index` is as long as it has lasted.
    static void DrawCircles(QPainter& painter, TRange range, int index, const TCompositionInput& input);
    static void DrawNumbers(QPainter& painter, TRange range, const TCompositionInput& input, int pictureHeight);
};
