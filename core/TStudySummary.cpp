/*
 * Builds the study summary as CSV: a header of name, recording, the quality and fixation columns,
 * then every measure column but the first for each area, and one line per recording with cells in
 * the same order. AreaNames fixes the order of the area columns, and Header and Csv both call it
 * so that lines match the header. Save checks the target name against the inputs and then writes
 * the whole text.
 */
#include "core/TStudySummary.h"

#include "core/TAoiMeasureTable.h"
#include "core/TOutputFile.h"
#include "core/TOutputTarget.h"
#include "core/TStreamText.h"
#include "eyedata/TCsvLine.h"
#include "eyedata/TQualityCsvWriter.h"

#include <algorithm>

namespace {
// Every area's name, in the order first met over the recordings.
QStringList AreaNames(const std::vector<TStudySummary::TRecording>& recordings)
{
    QStringList names;
    for (const TStudySummary::TRecording& r : recordings) {
        for (const TAoiMeasure& area : r.Areas) {
            // An area met in several recordings gets a single set of columns, placed where it was
            // first met.
            if (!names.contains(area.Aoi))
                names << area.Aoi;
        }
    }
    return names;
}

void AddAreaCells(TCsvLine& line, const std::vector<TAoiMeasure>& areas, const QString& name)
{
    const auto area = std::find_if(areas.begin(), areas.end(), [&name](const TAoiMeasure& a) { return a.Aoi == name; });
    // A missing area yields as many empty cells as the header gives each area, so the columns
    // after it stay aligned.
    const QStringList cells = area == areas.end()
                                  ? QStringList(TAoiMeasureTable::Columns().size() - 1, QString())
                                  : TAoiMeasureTable::MeasureCells(*area);
    for (const QString& cell : cells)
        line.Text(cell.toStdString());
}
} // namespace

QByteArray TStudySummary::Header(const std::vector<TRecording>& recordings)
{
    TCsvLine line;
    // Each string is a comma-joined column list, split here into one cell per column.
    for (const char* columns : {"name,recording", TQualityCsvWriter::Columns, TFixationMeasures::Columns}) {
        for (const QByteArray& column : QByteArray(columns).split(','))
            line.Text(column.toStdString());
    }
    // The first area column is left out; the others are named per area, e.g. "Face:dwell_ms".
    const QStringList measures = TAoiMeasureTable::Columns().mid(1);
    for (const QString& area : AreaNames(recordings)) {
        for (const QString& measure : measures)
            line.Text((area + QLatin1Char(':') + measure).toStdString());
    }
    std::string text;
    line.AppendTo(text);
    return QByteArray::fromStdString(text);
}

QByteArray TStudySummary::Csv(const std::vector<TRecording>& recordings)
{
    const QStringList areas = AreaNames(recordings);
    // The header's bytes go in front of the lines the stream writer produces.
    return Header(recordings) + TStreamText::Of([&recordings, &areas](std::FILE* out) {
               TCsvLine line;
               for (const TRecording& r : recordings) {
                   // One line object is cleared and reused for each recording.
                   line.Clear().Text(r.Name.toStdString()).Text(r.Recording.toStdString());
                   TQualityCsvWriter::AddCells(line, r.Quality);
                   r.Fixations.AddCells(line);
                   for (const QString& area : areas)
                       AddAreaCells(line, r.Areas, area);
                   line.WriteTo(out);
               }
           });
}

void TStudySummary::Save(const std::vector<TRecording>& recordings, const QString& fileName, const QStringList& inputs)
{
    TOutputTarget::Check(fileName, inputs, QStringLiteral("CSV file"));
    TOutputFile::Write(fileName, Csv(recordings));
}
