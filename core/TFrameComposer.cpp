#include "core/TFrameComposer.h"

#include "core/TAoiPainter.h"
#include "core/TScanPath.h"
#include "core/TThinLine.h"
#include "eyedata/TEyedatContainer.h"
#include "video/TAviReader.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

namespace {
constexpr auto Opaque = &TCompositionInput::Opaque;

// Pens as the platform draws them: a 1-pixel line leaves out its last pixel,
// wider lines have round ends and joins.
QPen PlatformPen(const QColor& color, int width)
{
    QPen pen(color, width, Qt::SolidLine, width <= 1 ? Qt::FlatCap : Qt::RoundCap, Qt::RoundJoin);
    if (width <= 1)
        pen.setCosmetic(true);
    return pen;
}

// The ellipse inside the box (left, top)-(right, bottom), whose right and bottom
// edges are not painted.
void FillEllipse(QPainter& painter, int left, int top, int right, int bottom)
{
    painter.drawEllipse(QRect(left, top, right - left - 1, bottom - top - 1));
}

void DrawScaled(QImage& target, const QImage& source)
{
    QPainter painter(&target);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    painter.drawImage(target.rect(), source);
}
} // namespace

void TFrameComposer::DrawBackground(QImage& picture, int frame, const TCompositionInput& input) const
{
    if (input.Picture) {
        DrawStill(picture, input);
    } else if (ShowsVideo(frame, input)) {
        QImage shown = input.Video->GetFrame(frame);
        // A frame that covers the picture pixel for pixel leaves nothing to fill or copy.
        if (shown.size() == picture.size() && shown.format() == picture.format()) {
            picture = std::move(shown);
            return;
        }
        picture.fill(Opaque(input.Settings.BackgroundColor));
        DrawScaled(picture, shown);
    } else {
        picture.fill(Opaque(input.Settings.BackgroundColor));
    }
}

// A still picture is drawn once and shared: a composition over it copies it
// only when it draws.
void TFrameComposer::DrawStill(QImage& picture, const TCompositionInput& input) const
{
    const TBackdropSource source{input.Picture->cacheKey(), picture.size(), picture.format(),
                                 input.Settings.BackgroundColor, input.Settings.StrechBitmap};
    if (FBackdrop.isNull() || !(source == FBackdropSource)) {
        QImage backdrop(picture.size(), picture.format());
        backdrop.fill(Opaque(input.Settings.BackgroundColor));
        if (input.Settings.StrechBitmap) {
            DrawScaled(backdrop, *input.Picture);
        } else {
            QPainter painter(&backdrop);
            painter.drawImage(QPoint(0, 0), *input.Picture, backdrop.rect());
        }
        FBackdrop = backdrop;
        FBackdropSource = source;
    }
    picture = FBackdrop;
}

// Whether the picture is the still background as drawn, not yet drawn over.
bool TFrameComposer::OnBackdrop(const QImage& picture) const
{
    return !FBackdrop.isNull() && picture.cacheKey() == FBackdrop.cacheKey();
}

bool TFrameComposer::ShowsVideo(int frame, const TCompositionInput& input)
{
    return !input.Picture && input.Video && input.Video->Active() && frame >= 0 && frame < input.Video->FrameCount();
}

TAvFramePtr TFrameComposer::VideoPicture(int frame, QSize size, const TCompositionInput& input)
{
    if (!ShowsVideo(frame, input))
        return nullptr;
    TAvFramePtr picture = input.Video->GetPicture(frame);
    return QSize(picture->width, picture->height) == size ? std::move(picture) : nullptr;
}

int TFrameComposer::TrailStart(int index, const TEnvironmentSettings& settings, int samplesPerSecond)
{
    const int start = index - settings.DrawLength * samplesPerSecond;
    return start < 0 || settings.DrawAll ? 0 : start;
}

int TFrameComposer::PupilDiscDiameter(int pupil, int maxPupil, int side)
{
    if (maxPupil <= 0)
        return 0;
    const double d = std::trunc(double(pupil) / double(maxPupil) * side);
    return int(std::clamp(d, 0.0, double(side)));
}

void TFrameComposer::DrawPupil(QImage& indicator, int pupil, int maxPupil, const TEnvironmentSettings& settings)
{
    const int side = indicator.height();
    const int d = PupilDiscDiameter(pupil, maxPupil, side);
    if (d <= 0)
        return;
    const int left = (side - d) / 2;
    QPainter painter(&indicator);
    painter.setPen(PlatformPen(Qt::black, 1));
    painter.setBrush(Opaque(settings.PupilColor));
    FillEllipse(painter, left, left, left + d, left + d);
}

// 1-pixel lines go straight into the pixels.
void TFrameComposer::DrawThinTrail(QImage& picture, int start, int index, const TCompositionInput& input)
{
    const QRgb colour = input.LineColour();
    for (int k = start + 1; k <= index; ++k)
        TThinLine::Draw(picture, input.SamplePoint(k - 1), input.SamplePoint(k), colour);
}

// Wider lines are one polyline: the platform's joins between its pieces are not
// the caps of separate pieces.
void TFrameComposer::DrawTrailPiece(QPainter& painter, int first, int last, const TCompositionInput& input,
                                    QPolygon& points)
{
    points.resize(last - first + 1);
    for (int k = first; k <= last; ++k)
        points[k - first] = input.SamplePoint(k);
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setPen(PlatformPen(Opaque(input.Settings.LineColor), input.Settings.LineWidth));
    painter.setBrush(Qt::NoBrush);
    painter.drawPolyline(points);
}

void TFrameComposer::DrawEyedat(QImage& picture, int index, const TCompositionInput& input, QImage* pupilIndicator,
                                bool drawPupil)
{
    const TEnvironmentSettings& settings = input.Settings;
    if (pupilIndicator)
        pupilIndicator->fill(Opaque(settings.PupilBackground));
    const TEyedatContainer& eyedata = *input.Eyedata;
    const int count = eyedata.Count();
    const int start = TrailStart(index, settings, eyedata.FPS());
    if (index < start || index > count - 1)
        return;

    // A trail from the first sample is kept between compositions and only
    // extended, so its cost does not grow with the position; over a still
    // background it is kept drawn over that background too.
    const bool drawAll = settings.DrawAll && TTrailLayer::Suits(picture);
    const bool onBackdrop = drawAll && OnBackdrop(picture);
    if (onBackdrop)
        picture = FTrailLayer.Over(FBackdrop, index, input);

    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing, false);

    const QColor pointColor = Opaque(settings.CurrentPointColor);
    const QPoint current = input.SamplePoint(index);
    const int r = settings.CurrentPointSize;
    painter.setPen(PlatformPen(pointColor, settings.LineWidth));
    painter.setBrush(pointColor);
    FillEllipse(painter, current.x() - r, current.y() - r, current.x() + r, current.y() + r);

    if (drawAll) {
        painter.end();
        // Only the point then lies over the trail where the trail goes over it.
        const int reach = r + settings.LineWidth + 1;
        const QRect point(current - QPoint(reach, reach), current + QPoint(reach, reach));
        FTrailLayer.DrawOver(picture, index, input, onBackdrop ? point : picture.rect());
    } else if (settings.LineWidth == 1 && picture.depth() == 32) {
        painter.end();
        DrawThinTrail(picture, start, index, input);
    } else {
        DrawTrailPiece(painter, start, index, input, FTrail);
        painter.end();
    }
    // Over the trail, so the areas' names stay readable, and under the scan
    // path, whose fixations are what the areas are measured by.
    if (input.Aois)
        TAoiPainter::Draw(picture, *input.Aois, index * eyedata.FrameRate());
    if (input.Fixations)
        TScanPath::Draw(picture, start, index, input);

    if (pupilIndicator && drawPupil)
        DrawPupil(*pupilIndicator, eyedata.GetPupilDiameter(index), eyedata.MaxPupil(), settings);
}
