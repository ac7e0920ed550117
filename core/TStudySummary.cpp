#include "core/TStudySummary.h"

#include "core/TOutputFile.h"
#include "core/TOutputTarget.h"
#include "core/TStreamText.h"
#include "eyedata/TCsvLine.h"
#include "eyedata/TQualityCsvWriter.h"

QByteArray TStudySummary::Header()
{
    return QByteArray("name,recording,") + TQualityCsvWriter::Columns + ',' + TFixationMeasures::Columns + '\n';
}

QByteArray TStudySummary::Csv(const std::vector<TRecording>& recordings)
{
    return Header() + TStreamText::Of([&recordings](std::FILE* out) {
               TCsvLine line;
               for (const TRecording& r : recordings) {
                   line.Clear().Text(r.Name.toStdString()).Text(r.Recording.toStdString());
                   TQualityCsvWriter::AddCells(line, r.Quality);
                   r.Fixations.AddCells(line);
                   line.WriteTo(out);
               }
           });
}

void TStudySummary::Save(const std::vector<TRecording>& recordings, const QString& fileName, const QStringList& inputs)
{
    TOutputTarget::Check(fileName, inputs, QStringLiteral("CSV file"));
    TOutputFile::Write(fileName, Csv(recordings));
}
