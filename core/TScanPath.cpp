#include "core/TScanPath.h"

#include "core/TColorValue.h"
#include "core/TFrameComposer.h"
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

QColor Opaque(int32_t color)
{
    QColor c = TColorValue::ToQColor(color);
    c.setAlpha(255);
    return c;
}

int ScaledPosition(double position, int to, int from)
{
    return int(std::llrint(position * to / from));
}

struct TMark
{
    QPoint Centre;
    int Radius;
    int Number;
};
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
    const double period = input.Eyedata->FrameRate();
    std::vector<TMark> marks;
    for (auto f = FirstFrom(fixations, start); f != fixations.end() && f->First <= index; ++f) {
        const int last = std::min(f->Last, index);
        marks.push_back({Centre(*f, input), Radius((last - f->First + 1) * period), f->Number});
    }
    if (marks.empty())
        return;

    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing, false);
    const QColor line = Opaque(input.Settings.LineColor);
    painter.setPen(QPen(line, 1));
    for (size_t k = 1; k < marks.size(); ++k)
        painter.drawLine(marks[k - 1].Centre, marks[k].Centre);

    QColor fill = Opaque(input.Settings.CurrentPointColor);
    fill.setAlpha(FillAlpha);
    painter.setBrush(fill);
    for (const TMark& m : marks)
        painter.drawEllipse(m.Centre, m.Radius, m.Radius);

    // A font named outright, without smoothing, so that a window and an export
    // without one draw the numbers alike.
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(10);
    font.setStyleStrategy(QFont::NoAntialias);
    painter.setFont(font);
    painter.setRenderHint(QPainter::TextAntialiasing, false);
    for (const TMark& m : marks)
        painter.drawText(QRect(m.Centre.x() - 20, m.Centre.y() - 10, 40, 20), Qt::AlignCenter,
                         QString::number(m.Number));
}
