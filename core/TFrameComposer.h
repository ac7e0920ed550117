#pragma once

#include "core/TCompositionInput.h"
#include "core/TTrailLayer.h"
#include "video/TAvPointers.h"

#include <QPolygon>

class QPainter;

// Composes one moment of a recording: the background, then the trail and the
// current point of gaze, the areas of interest and the scan path, and the
// pupil indicator beside it.
class TFrameComposer
{
public:
    // Fills the picture with the background colour, then the still picture or
    // video frame `frame` (-1 for none) over the whole picture. A video frame of
    // the picture's own size and format becomes the picture, without a copy.
    void DrawBackground(QImage& picture, int frame, const TCompositionInput& input) const;
    // The decoded picture DrawBackground shows for video frame `frame` when it
    // is the whole of a picture of `size`, pixel for pixel; null otherwise.
    static TAvFramePtr VideoPicture(int frame, QSize size, const TCompositionInput& input);
    // Draws the current point of sample `index` and the trail ending in it, with
    // the trail's pen width for the point's outline too, and the scan path over
    // them when the input has fixations. The
    // pupil indicator (may be null) is filled with its background and, when
    // drawPupil is set, shows the pupil of that sample.
    void DrawEyedat(QImage& picture, int index, const TCompositionInput& input, QImage* pupilIndicator, bool drawPupil);

    // First sample of the trail ending at `index`.
    static int TrailStart(int index, const TEnvironmentSettings& settings, int samplesPerSecond);
    // The trail's polyline through samples first..last with the trail's pen;
    // `points` is room for their positions, reused between calls.
    static void DrawTrailPiece(QPainter& painter, int first, int last, const TCompositionInput& input,
                               QPolygon& points);
    // Diameter of the pupil disc in an indicator of `side` pixels; 0 when the
    // recording has no pupil range.
    static int PupilDiscDiameter(int pupil, int maxPupil, int side);

private:
    static void DrawPupil(QImage& indicator, int pupil, int maxPupil, const TEnvironmentSettings& settings);
    static bool ShowsVideo(int frame, const TCompositionInput& input);
    void DrawStill(QImage& picture, const TCompositionInput& input) const;
    bool OnBackdrop(const QImage& picture) const;
    static void DrawThinTrail(QImage& picture, int start, int index, const TCompositionInput& input);

    QPolygon FTrail;         // reused so a tick allocates no trail
    TTrailLayer FTrailLayer; // the draw-all trail, kept between compositions
    // A still picture's background as last drawn, shared with the pictures
    // composed over it, and what it was drawn from.
    struct TBackdropSource
    {
        qint64 Picture = 0;
        QSize Size;
        QImage::Format Format = QImage::Format_Invalid;
        int32_t Colour = 0;
        bool Stretched = false;

        bool operator==(const TBackdropSource&) const = default;
    };
    mutable QImage FBackdrop;
    mutable TBackdropSource FBackdropSource;
};
