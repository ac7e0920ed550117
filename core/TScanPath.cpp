#include "core/TScanPath.h"

#include "core/TCompositionInput.h"
#include "eyedata/TEyedatContainer.h"
#include "eyedata/TFixationDetector.h"

#include <QFont>
#include <QImage>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace {
// 100 ms give a circle of 6 pixels' radius; the largest stays within a picture.
constexpr double RadiusAt100Ms = 6.0;
constexpr int MinRadius = 3;
constexpr int MaxRadius = 60;
// The fill lets the trail under a circle show through.
constexpr int FillAlpha = 96;

constexpr auto Opaque = &TCompositionInput::Opaque;

int ScaledPosition(double position, int to, int from)
{
    return int(std::llrint(position * to / from));
}
} // namespace

std::vector<TFixation>::const_iterator TScanPath::FirstFrom(const std::vector<TFixation>& fixations, int start)
{
    return std::partition_point(fixations.begin(), fixations.end(),
                                [start](const TFixation& f) { return f.Last < start; });
}

QPoint TScanPath::Centre(const TFixation& fixation, const TCompositionInput& input)
{
    const TCalibration& c = input.Calibration;
    return QPoint(ScaledPosition(fixation.X, c.Width, input.EyedatSize.width()) + c.XOffset,
                  ScaledPosition(fixation.Y, c.Height, input.EyedatSize.height()) + c.YOffset);
}

int TScanPath::Radius(double durationMs)
{
    const double r = std::round(RadiusAt100Ms * std::sqrt(durationMs / 100.0));
    return int(std::clamp(r, double(MinRadius), double(MaxRadius)));
}

void TScanPath::Draw(QImage& picture, int start, int index, const TCompositionInput& input)
{
    const std::vector<TFixation>& fixations = *input.Fixations;
    const auto first = FirstFrom(fixations, start);
    TRange range{first, first};
    while (range.second != fixations.end() && range.second->First <= index)
        ++range.second;
    if (range.first == range.second)
        return;
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing, false);
    DrawLines(painter, range, input);
    DrawCircles(painter, range, index, input);
    DrawNumbers(painter, range, input);
}

void TScanPath::DrawLines(QPainter& painter, TRange range, const TCompositionInput& input)
{
    painter.setPen(QPen(Opaque(input.Settings.LineColor), 1));
    for (auto f = range.first + 1; f != range.second; ++f)
        painter.drawLine(Centre(*(f - 1), input), Centre(*f, input));
}

void TScanPath::DrawCircles(QPainter& painter, TRange range, int index, const TCompositionInput& input)
{
    QColor fill = Opaque(input.Settings.CurrentPointColor);
    fill.setAlpha(FillAlpha);
    painter.setBrush(fill);
    const double period = input.Eyedata->FrameRate();
    for (auto f = range.first; f != range.second; ++f) {
        const int r = Radius((std::min(f->Last, index) - f->First + 1) * period);
        painter.drawEllipse(Centre(*f, input), r, r);
    }
}

// A font named outright, without smoothing, so that a window and an export
// without one draw the numbers alike.
void TScanPath::DrawNumbers(QPainter& painter, TRange range, const TCompositionInput& input)
{
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(10);
    font.setStyleStrategy(QFont::NoAntialias);
    painter.setFont(font);
    painter.setRenderHint(QPainter::TextAntialiasing, false);
    for (auto f = range.first; f != range.second; ++f) {
        const QPoint c = Centre(*f, input);
        painter.drawText(QRect(c.x() - 20, c.y() - 10, 40, 20), Qt::AlignCenter, QString::number(f->Number));
    }
}
