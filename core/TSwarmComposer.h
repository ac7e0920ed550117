#pragma once

#include "core/TEnvironmentSettings.h"
#include "core/TFrameComposer.h"

#include <QImage>
#include <QPoint>
#include <QPolygon>

#include <optional>
#include <vector>

class QPainter;
class TGroupSession;

// Composes one moment of a group: the scene's frame as playback draws it,
// then each participant's short trail and point of gaze in the participant's
// colour, in the order of the list, and the legend of their names in the top
// left corner. A participant without a valid sample at that moment (a blink,
// lost tracking, before or after the recording) shows no point, and the
// trail breaks where samples are invalid. The points take the size of the
// settings' current point and the trail the width of their line.
class TSwarmComposer
{
public:
    static constexpr int LegendMargin = 4; // pixels from the picture's corner

    TSwarmComposer(TGroupSession& group, const TEnvironmentSettings& settings, int trailMs);

    // The video frame `videoFrame` (-1: none), then the group at `time` of the video, then the legend.
    void Draw(QImage& picture, int time, int videoFrame);
    // Where the participant at `index` is drawn at `time`; none without a valid sample then.
    std::optional<QPoint> GazePoint(size_t index, int time) const;
    // The names with their colours, over a dark veil, to lay over each picture.
    const QImage& Legend() const { return FLegend; }

private:
    void DrawMember(QPainter& painter, size_t index, int time);
    void DrawTrail(QPainter& painter);

    TGroupSession& FGroup;
    TEnvironmentSettings FSettings;
    int FTrailMs;
    TFrameComposer FComposer;
    TCompositionInput FScene;               // the video, drawn as playback draws it
    std::vector<TCompositionInput> FInputs; // each participant's samples, scaled
    QImage FLegend;
    QPolygon FTrail; // reused, so a frame allocates no trail
};
