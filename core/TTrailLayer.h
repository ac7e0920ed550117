#pragma once

#include "core/TCalibration.h"

#include <QImage>
#include <QPoint>
#include <QRect>
#include <QSize>

struct TCompositionInput;
struct TDataItem;
class TEyedatContainer;

// The trail of every sample from the first on, as 1-pixel lines in a picture of
// its own: a composition after the one before draws only the lines to the
// samples added since, so a frame costs as much at the end of a long recording
// as at its start. The layer starts again from the first sample when time goes
// back or anything it was drawn from changes: the samples, the calibration, the
// line colour or the picture's size.
class TTrailLayer
{
public:
    // Whether the layer's pixels go over this picture's unchanged: 32-bit RGB,
    // opaque or premultiplied.
    static bool Suits(const QImage& picture);
    // Draws the trail of samples 0..index over `picture`, the same pixels as
    // 1-pixel lines drawn straight into it through them all.
    void DrawOver(QImage& picture, int index, const TCompositionInput& input);

private:
    // What the layer's lines were drawn from, besides the samples' positions.
    struct TSource
    {
        const TEyedatContainer* Eyedata = nullptr;
        const TDataItem* Samples = nullptr;
        int Count = 0;
        TCalibration Calibration;
        QRgb Colour = 0;
        QSize Size;

        bool operator==(const TSource&) const = default;
    };
    static TSource SourceOf(const QImage& picture, const TCompositionInput& input);
    bool Holds(const TSource& source, int index, const TCompositionInput& input) const;
    void Restart(const TSource& source, const TCompositionInput& input);
    void Extend(int index, const TCompositionInput& input);
    void PaintOver(QImage& picture) const;

    QImage FLayer; // the line colour where the trail lies, 0 elsewhere
    TSource FSource;
    int FLast = -1;    // the last sample the lines reach
    QPoint FLastPoint; // where that sample was drawn
    QRect FDrawn;      // every pixel drawn lies inside
};
