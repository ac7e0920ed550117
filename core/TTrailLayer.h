#pragma once

#include "core/TCalibration.h"

#include <QImage>
#include <QPoint>
#include <QPolygon>
#include <QRect>
#include <QSize>

struct TCompositionInput;
struct TDataItem;
class TEyedatContainer;

// The trail of every sample from the first on, in a picture of its own: a
// composition after the one before draws only what the samples added since
// need, so a frame costs as much at the end of a long recording as at its
// start. 1-pixel lines go in line by line and have the pixels of drawing the
// trail whole. Wider lines go in as pieces of PieceSamples samples from the
// first on, always the same pieces whatever frames are composed; the samples
// after the last whole piece are drawn over the picture each time. Where two
// pieces meet their round ends stand for the round join of the whole path,
// which differs from it by at most a pixel. The layer starts again from the
// first sample when time goes back or anything it was drawn from changes: the
// samples, the calibration, the line's colour or width, or the picture's size.
// Over a still background the layer is also kept laid over it, so that a
// composition starts from that picture instead of laying the layer anew.
class TTrailLayer
{
public:
    static constexpr int PieceSamples = 64;

    // Whether the layer's pixels go over this picture's unchanged: 32-bit RGB,
    // opaque or premultiplied.
    static bool Suits(const QImage& picture);
    // Draws the trail of samples 0..index over `picture`, taking the layer's
    // pixels only inside `area`: elsewhere the picture holds them already.
    void DrawOver(QImage& picture, int index, const TCompositionInput& input, const QRect& area);
    // `backdrop` with the layer's lines of samples 0..index over it, kept and
    // extended from one composition to the next while the backdrop stays.
    QImage Over(const QImage& backdrop, int index, const TCompositionInput& input);

private:
    // What the layer's lines were drawn from, besides the samples' positions.
    struct TSource
    {
        const TEyedatContainer* Eyedata = nullptr;
        const TDataItem* Samples = nullptr;
        int Count = 0;
        TCalibration Calibration;
        QRgb Colour = 0;
        int Width = 1;
        QSize Size;

        bool operator==(const TSource&) const = default;
    };
    static TSource SourceOf(const QImage& picture, const TCompositionInput& input);
    bool Holds(const TSource& source, int index, const TCompositionInput& input) const;
    void Restart(const TSource& source, const TCompositionInput& input);
    void Extend(const QImage& picture, int index, const TCompositionInput& input);
    void ExtendThin(int index, const TCompositionInput& input);
    void ExtendWide(int index, const TCompositionInput& input);
    void DrawTail(QImage& picture, int index, const TCompositionInput& input);
    void PaintOver(QImage& picture, const QRect& area) const;

    QImage FLayer; // the line colour where the trail lies, 0 elsewhere
    TSource FSource;
    int FLast = -1;    // the last sample the layer's lines reach
    QPoint FLastPoint; // where that sample was drawn
    QRect FDrawn;      // every pixel drawn lies inside
    QPolygon FPoints;  // room for a piece's positions
    // A backdrop with the layer over it, and the backdrop's key; lines added
    // to the layer are drawn into it too.
    QImage FOver;
    qint64 FOverBackdrop = 0;
};
