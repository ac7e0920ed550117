/*
 * Draws one moment of a group. The constructor builds the legend once and one composition input
 * per member; Draw paints the scene's background through TFrameComposer, then each member's trail
 * and point, then the legend at LegendMargin. GazePoint and DrawMember find samples by the same
 * lookup and treat a pupil diameter of zero as invalid. FTrail is scratch space shared by
 * DrawMember and DrawTrail.
 */
#include "core/TSwarmComposer.h"

#include "core/TGroupSession.h"
#include "core/TRecordingSession.h"
#include "eyedata/TEyedatContainer.h"

#include <QFont>
#include <QFontMetrics>
#include <QPainter>

#include <algorithm>

namespace {

// The names in as many columns as the picture's height needs, each line a
// swatch of the participant's colour and the name in white.
QImage MakeLegend(const TGroupSession& group)
{
    const std::vector<TGroupSession::TMember>& members = group.Members();
    const QSize size = group.PlayerSize();
    if (members.empty())
        return {};
    QFont font;
    // A 720-pixel-high picture gives 20-pixel text; a 1080-pixel-high one gives 30, clamped to 24.
    font.setPixelSize(std::clamp(size.height() / 36, 9, 24));
    const QFontMetrics metrics(font);
    const int pad = 4;
    const int line = metrics.height() + 2;
    const int swatch = metrics.ascent() - 2;
    // Names are cut with an ellipsis to a quarter of the picture's width, but never narrower than
    // four swatches.
    const int nameWidth = std::max(size.width() / 4, 4 * swatch);
    const int rowsPerColumn =
        std::max(1, (size.height() - 2 * TSwarmComposer::LegendMargin - 2 * pad) / line);
    const int count = int(members.size());
    // Rounds up: 30 names with 29 rows per column give 2 columns.
    const int columns = (count + rowsPerColumn - 1) / rowsPerColumn;
    std::vector<QString> names;
    std::vector<int> columnWidths(size_t(columns), 0);
    for (int i = 0; i < count; ++i) {
        names.push_back(metrics.elidedText(members[size_t(i)].Name, Qt::ElideRight, nameWidth));
        int& width = columnWidths[size_t(i / rowsPerColumn)];
        // A column is as wide as its widest swatch and name.
        width = std::max(width, swatch + pad + metrics.horizontalAdvance(names.back()));
    }
    int totalWidth = pad;
    for (const int width : columnWidths)
        totalWidth += width + 2 * pad;
    // Its height is that of the fullest column, which is the first.
    QImage legend(totalWidth, std::min(count, rowsPerColumn) * line + 2 * pad, QImage::Format_ARGB32_Premultiplied);
    legend.fill(QColor(0, 0, 0, 160));
    QPainter painter(&legend);
    painter.setFont(font);
    int x = pad;
    for (int column = 0; column < columns; ++column) {
        for (int row = 0; row < rowsPerColumn && column * rowsPerColumn + row < count; ++row) {
            const size_t i = size_t(column * rowsPerColumn + row);
            const int top = pad + row * line;
            const int swatchTop = top + (line - swatch) / 2;
            painter.fillRect(QRect(x, swatchTop, swatch, swatch), members[i].Colour);
            painter.setPen(Qt::white);
            painter.drawText(QPoint(x + swatch + pad, top + 1 + metrics.ascent()), names[i]);
        }
        x += columnWidths[size_t(column)] + 2 * pad;
    }
    return legend;
}

} // namespace

TSwarmComposer::TSwarmComposer(TGroupSession& group, const TEnvironmentSettings& settings, int trailMs)
    : FGroup(group), FSettings(settings), FTrailMs(trailMs), FLegend(MakeLegend(group))
{
    FScene.Settings = settings;
    FScene.Video = &group.Video();
    for (const TGroupSession::TMember& member : group.Members())
        FInputs.push_back(member.Session->CompositionInput(settings));
}

void TSwarmComposer::Draw(QImage& picture, int time, int videoFrame)
{
    FComposer.DrawBackground(picture, videoFrame, FScene);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing, false);
    // Members are drawn in list order, so later ones cover earlier ones.
    for (size_t i = 0; i < FInputs.size(); ++i)
        DrawMember(painter, i, time);
    painter.drawImage(QPoint(LegendMargin, LegendMargin), FLegend);
}

std::optional<QPoint> TSwarmComposer::GazePoint(size_t index, int time) const
{
    const TGroupSession::TMember& member = FGroup.Members()[index];
    const int sample = FGroup.SampleIndexAt(member, time);
    // A negative index means no sample at that time; a zero pupil diameter marks a blink or lost
    // tracking.
    if (sample < 0 || member.Session->Eyedata().GetPupilDiameter(sample) == 0)
        return std::nullopt;
    return FInputs[index].SamplePoint(sample);
}

void TSwarmComposer::DrawMember(QPainter& painter, size_t index, int time)
{
    const TGroupSession::TMember& member = FGroup.Members()[index];
    const int current = FGroup.SampleIndexAt(member, time);
    if (current < 0)
        return;
    const TEyedatContainer& eyedata = member.Session->Eyedata();
    const TCompositionInput& input = FInputs[index];
    painter.setPen(QPen(member.Colour, std::max(1, FSettings.LineWidth), Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.setBrush(Qt::NoBrush);
    FTrail.clear();
    // The trail starts at the sample a trail length earlier, or at 0 when that lookup gives a
    // negative index; each invalid sample ends the stretch drawn so far.
    for (int k = std::max(0, FGroup.SampleIndexAt(member, time - FTrailMs)); k <= current; ++k) {
        if (eyedata.GetPupilDiameter(k) == 0)
            DrawTrail(painter);
        else
            FTrail << input.SamplePoint(k);
    }
    // Draws the stretch that ends at the current sample.
    DrawTrail(painter);
    if (eyedata.GetPupilDiameter(current) == 0)
        return;
    // The disc in the box (x - r, y - r)-(x + r, y + r), without its right and bottom edges.
    const QPoint point = input.SamplePoint(current);
    const int r = FSettings.CurrentPointSize;
    painter.setPen(QPen(Qt::black, 1));
    painter.setBrush(member.Colour);
    painter.drawEllipse(QRect(point.x() - r, point.y() - r, 2 * r - 1, 2 * r - 1));
}

void TSwarmComposer::DrawTrail(QPainter& painter)
{
    // A stretch of a single point draws nothing.
    if (FTrail.size() > 1)
        painter.drawPolyline(FTrail);
    FTrail.clear();
}
