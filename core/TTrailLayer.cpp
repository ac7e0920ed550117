#include "core/TTrailLayer.h"

#include "core/TCompositionInput.h"
#include "core/TThinLine.h"
#include "eyedata/TEyedatContainer.h"

#include <QPainter>

bool TTrailLayer::Suits(const QImage& picture)
{
    return picture.format() == QImage::Format_RGB32 || picture.format() == QImage::Format_ARGB32_Premultiplied;
}

TTrailLayer::TSource TTrailLayer::SourceOf(const QImage& picture, const TCompositionInput& input)
{
    TSource source;
    source.Eyedata = input.Eyedata;
    source.Samples = input.Eyedata->EDTData.data();
    source.Count = input.Eyedata->Count();
    source.Calibration = input.Calibration;
    source.Colour = input.LineColour();
    source.Size = picture.size();
    return source;
}

// A recording opened in the same place may hold other samples; where the last
// one drawn now lies tells most of them apart.
bool TTrailLayer::Holds(const TSource& source, int index, const TCompositionInput& input) const
{
    return source == FSource && FLast >= 0 && index >= FLast && input.SamplePoint(FLast) == FLastPoint;
}

void TTrailLayer::Restart(const TSource& source, const TCompositionInput& input)
{
    if (FLayer.size() != source.Size)
        FLayer = QImage(source.Size, QImage::Format_ARGB32_Premultiplied);
    FLayer.fill(0);
    FSource = source;
    FLast = 0;
    FLastPoint = input.SamplePoint(0);
    FDrawn = QRect();
}

void TTrailLayer::Extend(int index, const TCompositionInput& input)
{
    const QRect all = FLayer.rect();
    QPoint from = FLastPoint;
    for (int k = FLast + 1; k <= index; ++k) {
        const QPoint to = input.SamplePoint(k);
        TThinLine::Draw(FLayer, from, to, FSource.Colour);
        FDrawn |= QRect::span(from, to) & all;
        from = to;
    }
    FLast = index;
    FLastPoint = from;
}

// The layer is transparent but for opaque lines, so painting it over the
// picture sets exactly the pixels the lines would have set.
void TTrailLayer::PaintOver(QImage& picture) const
{
    if (FDrawn.isEmpty())
        return;
    QPainter painter(&picture);
    painter.drawImage(FDrawn.topLeft(), FLayer, FDrawn);
}

void TTrailLayer::DrawOver(QImage& picture, int index, const TCompositionInput& input)
{
    const TSource source = SourceOf(picture, input);
    if (!Holds(source, index, input))
        Restart(source, input);
    Extend(index, input);
    PaintOver(picture);
}
