/*
 * Draws the fixations of a window of samples onto a picture in three passes over one range:
 * connecting lines, then circles, then numbers, each later pass on top of the earlier ones. Draw
 * narrows the ordered fixation list with FirstFrom and a forward walk, and each pass recomputes
 * centres and radii from the calibration and the sample period. Number boxes go through
 * PlaceNumbers, which keeps a grid of cells so that each box is tested only against earlier boxes
 * sharing its cells.
 */
#include "core/TScanPath.h"

#include "core/TCompositionInput.h"
#include "eyedata/TEyedatContainer.h"
#include "eyedata/TFixationDetector.h"

#include <QFont>
#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <unordered_map>

namespace {
// 100 ms give a circle of 6 pixels' radius; the largest stays within a picture.
constexpr double RadiusAt100Ms = 6.0;
// Radius clamps to these: 1 ms would round to 1 and becomes 3, and 10000 ms gives exactly 60, as
// does anything longer.
constexpr int MinRadius = 3;
constexpr int MaxRadius = 60;
// The fill lets the trail under a circle show through.
constexpr int FillAlpha = 96;
// Numbers are a 32nd of the picture's height (15 pixels at 480), never below 10.
constexpr int NumberLinesPerPicture = 32;
constexpr int MinNumberSize = 10;
// How far a moved number may go: rings of places around where it was wanted.
constexpr int PlacingRings = 6;

constexpr auto Opaque = &TCompositionInput::Opaque;

// Multiplies before dividing, in double, and rounds to the nearest integer; example: 320 in eye
// data 640 wide, drawn 800 wide, gives 400.
int ScaledPosition(double position, int to, int from)
{
    return int(std::llrint(position * to / from));
}

// A line or outline in the scan path's colour over a wider one in its halo.
void DrawEdged(QPainter& painter, const QColor& color, const std::function<void()>& draw)
{
    painter.setPen(QPen(TScanPath::HaloColor(color), 3));
    draw();
    painter.setPen(QPen(color, 1));
    draw();
}

// The boxes placed so far, found by the cells of a grid they touch.
class TPlacedBoxes
{
public:
    // Cells are the size of the first box; expandedTo keeps both sides at least 1, so the
    // divisions in ForCells never divide by zero.
    explicit TPlacedBoxes(QSize cell) : FCell(cell.expandedTo(QSize(1, 1))) {}

    bool Free(const QRect& box) const
    {
        bool free = true;
        // Only boxes stored in the cells this box touches are compared; a box stored in several
        // cells may be compared twice, which does not change the answer.
        ForCells(box, [&](qint64 key) {
            const auto found = FCells.find(key);
            if (found == FCells.end())
                return;
            for (const QRect& placed : found->second)
                free = free && !placed.intersects(box);
        });
        return free;
    }
    void Add(const QRect& box)
    {
        ForCells(box, [&](qint64 key) { FCells[key].push_back(box); });
    }

private:
    template <typename F> void ForCells(const QRect& box, F f) const
    {
        // floor keeps negative coordinates in their own cells: with cells 20 wide, x = -5 falls in
        // cell -1, not in cell 0 as truncation would give.
        const auto cell = [](int v, int size) { return int(std::floor(double(v) / size)); };
        for (int y = cell(box.top(), FCell.height()); y <= cell(box.bottom(), FCell.height()); ++y)
            for (int x = cell(box.left(), FCell.width()); x <= cell(box.right(), FCell.width()); ++x)
                f((qint64(y) << 32) ^ qint64(uint32_t(x)));
    }

    QSize FCell;
    std::unordered_map<qint64, std::vector<QRect>> FCells;
};
} // namespace

std::vector<TFixation>::const_iterator TScanPath::FirstFrom(const std::vector<TFixation>& fixations, int start)
{
    // Needs every fixation ending before start to come before every one ending at or after it;
    // under that order, the split is found by binary search.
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
    // Area grows with duration, so the radius grows with its square root: 400 ms gives 6 × 2 = 12.
    const double r = std::round(RadiusAt100Ms * std::sqrt(durationMs / 100.0));
    return int(std::clamp(r, double(MinRadius), double(MaxRadius)));
}

int TScanPath::NumberSize(int pictureHeight)
{
    // Example: a picture 240 high gives 7.5, rounded to 8 and raised to 10.
    return std::max(MinNumberSize, int(std::lround(double(pictureHeight) / NumberLinesPerPicture)));
}

QColor TScanPath::HaloColor(const QColor& color)
{
    // Rec. 601 luma weights: pure yellow gives about 226 and a black halo, while pure blue gives
    // about 29 and a white one.
    const double luma = 0.299 * color.red() + 0.587 * color.green() + 0.114 * color.blue();
    return luma > 127 ? QColor(Qt::black) : QColor(Qt::white);
}

std::vector<QRect> TScanPath::PlaceNumbers(const std::vector<QRect>& wanted)
{
    std::vector<QRect> placed;
    placed.reserve(wanted.size());
    if (wanted.empty())
        return placed;
    // The grid's cell is the first box's size; DrawNumbers gives every box in one call the same
    // size.
    TPlacedBoxes boxes(wanted.front().size());
    for (const QRect& box : wanted) {
        QRect chosen = box;
        // Below, right, above, left, then the corners, one box further each ring.
        constexpr std::array<QPoint, 8> Directions = {QPoint(0, 1),  QPoint(1, 0),  QPoint(0, -1), QPoint(-1, 0),
                                                      QPoint(1, 1),  QPoint(-1, 1), QPoint(1, -1), QPoint(-1, -1)};
        // Ring 1 tries the eight neighbours one box away, ring 2 two boxes away, and so on up to
        // 6; when none is free, the box stays where it was wanted and overlaps.
        for (int ring = 1; ring <= PlacingRings && !boxes.Free(chosen); ++ring) {
            for (const QPoint& d : Directions) {
                const QRect moved = box.translated(d.x() * ring * box.width(), d.y() * ring * box.height());
                if (boxes.Free(moved)) {
                    chosen = moved;
                    break;
                }
            }
        }
        boxes.Add(chosen);
        placed.push_back(chosen);
    }
    return placed;
}

void TScanPath::Draw(QImage& picture, int start, int index, const TCompositionInput& input)
{
    const std::vector<TFixation>& fixations = *input.Fixations;
    const auto first = FirstFrom(fixations, start);
    // range.second walks forward while fixations have begun by index, so the range holds those
    // ending at or after start and begun by index.
    TRange range{first, first};
    while (range.second != fixations.end() && range.second->First <= index)
        ++range.second;
    if (range.first == range.second)
        return;
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing, false);
    DrawLines(painter, range, input);
    DrawCircles(painter, range, index, input);
    DrawNumbers(painter, range, input, picture.height());
}

void TScanPath::DrawLines(QPainter& painter, TRange range, const TCompositionInput& input)
{
    DrawEdged(painter, Opaque(input.Settings.ScanPathColor), [&] {
        for (auto f = range.first + 1; f != range.second; ++f)
            painter.drawLine(Centre(*(f - 1), input), Centre(*f, input));
    });
}

void TScanPath::DrawCircles(QPainter& painter, TRange range, int index, const TCompositionInput& input)
{
    const QColor color = Opaque(input.Settings.ScanPathColor);
    QColor fill = color;
    fill.setAlpha(FillAlpha);
    const double period = input.Eyedata->FrameRate();
    painter.setBrush(fill);
    painter.setPen(Qt::NoPen);
    for (auto f = range.first; f != range.second; ++f) {
        // A fixation still running at index counts only up to index: First 10, Last 30, index 20
        // at 4 ms per sample gives 11 samples, 44 ms and radius round(6 × √0.44) = 4.
        const int r = Radius((std::min(f->Last, index) - f->First + 1) * period);
        painter.drawEllipse(Centre(*f, input), r, r);
    }
    painter.setBrush(Qt::NoBrush);
    // All fills are drawn before any outline, so no fill covers another circle's edge.
    DrawEdged(painter, color, [&] {
        for (auto f = range.first; f != range.second; ++f) {
            const int r = Radius((std::min(f->Last, index) - f->First + 1) * period);
            painter.drawEllipse(Centre(*f, input), r, r);
        }
    });
}

// A font named outright, without smoothing, so that a window and an export
// without one draw the numbers alike.
void TScanPath::DrawNumbers(QPainter& painter, TRange range, const TCompositionInput& input, int pictureHeight)
{
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(NumberSize(pictureHeight));
    font.setBold(true);
    font.setStyleStrategy(QFont::NoAntialias);
    const QFontMetrics metrics(font);
    std::vector<QRect> wanted;
    for (auto f = range.first; f != range.second; ++f) {
        // Boxes of one width for all numbers, so that revisits stand apart evenly.
        const QSize size(metrics.horizontalAdvance(QString::number(range.second[-1].Number)) + 2, metrics.height());
        QRect box(QPoint(), size);
        box.moveCenter(Centre(*f, input));
        wanted.push_back(box);
    }
    const std::vector<QRect> boxes = PlaceNumbers(wanted);
    const QColor color = Opaque(input.Settings.ScanPathColor);
    const int halo = std::max(2, font.pixelSize() / 5);
    QPainterPath numbers;
    auto box = boxes.begin();
    for (auto f = range.first; f != range.second; ++f, ++box) {
        const QString text = QString::number(f->Number);
        // Centres each number in its box, the +1 being half of the padding; the baseline sits one
        // ascent below the box's top.
        const QPointF baseline(box->center().x() - metrics.horizontalAdvance(text) / 2.0 + 1,
                               box->top() + metrics.ascent());
        numbers.addText(baseline, font, text);
    }
    // The stroke is centred on the glyph outlines and the fill comes after it, covering the
    // stroke's inner half, so the halo shows only outside the glyphs.
    painter.strokePath(numbers, QPen(HaloColor(color), halo, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.fillPath(numbers, color);
}
