/*
 * Declares the study list's output columns once, in a table of column name, help text and pointer
 * to the member each fills, and derives everything else from that table. StudyOptions makes the
 * name and aois options, then one file option per table entry. Options builds that list on the
 * first call and keeps it. Outputs and OutputColumns walk the same table, so their order, and the
 * options' order after name and aois, is the table's order.
 */
#include "core/TStudyColumns.h"

#include "core/TAoiFile.h"

#include <QFileInfo>

namespace {
using TColumns = TStudyColumns;

// A column naming a file to write: a path from the list's folder.
struct TOutputColumn
{
    const char* Column;
    const char* Help;
    // The pointer to member lets a single setter lambda and Outputs reach whichever field a column
    // fills.
    QString TColumns::*File;
};

// Adding an analysis takes an entry here and its field in TStudyColumns; the order of the entries
// is the order of the columns everywhere.
constexpr TOutputColumn Analyses[] = {
    {"fixations_csv", "the fixations, as vistrel-eyd fixations lists them", &TColumns::FixationsCsv},
    {"events_csv", "the fixations, saccades and blinks, as vistrel-eyd events\nlists them", &TColumns::EventsCsv},
    {"quality_csv", "the data quality's header and line, as vistrel-eyd\nquality writes them", &TColumns::QualityCsv},
    {"heatmap",
     "the heat map (PNG) of the row's span over its picture, or\nover the video frame at the span's start",
     &TColumns::Heatmap},
    {"aoi_metrics",
     "the measures of each area of interest over the row's span,\na line per area",
     &TColumns::AoiMetrics},
};

std::vector<TOption<TColumns>> StudyOptions()
{
    std::vector<TOption<TColumns>> options{
        {{.Name = QStringLiteral("name"),
          .Help = QStringLiteral("the participant's name in legends and the summary\n"
                                 "(default: the recording's file name without its ending)"),
          .Column = QStringLiteral("name")},
         [](TColumns& columns, const QString&, const QString& text) { columns.Name = text; }},
        {{.Name = QStringLiteral("aois"),
          .Kind = TOptionDeclaration::File,
          .Help = QStringLiteral("the areas of interest for aoi_metrics and the summary\n"
                                 "(default: the recording's NAME.aois.json, when there is one)"),
          .Column = QStringLiteral("aois")},
         [](TColumns& columns, const QString&, const QString& path) { columns.Aois = path; }}};
    for (const TOutputColumn& output : Analyses)
        options.push_back({{.Name = QLatin1String(output.Column),
                            .Kind = TOptionDeclaration::File,
                            .Help = QLatin1String(output.Help),
                            .Column = QLatin1String(output.Column)},
                           [file = output.File](TColumns& columns, const QString&, const QString& path) {
                               columns.*file = path;
                           }});
    return options;
}
} // namespace

std::vector<TStudyColumns::TOutput> TStudyColumns::Outputs() const
{
    std::vector<TOutput> outputs;
    for (const TOutputColumn& output : Analyses) {
        // An empty field is a column the row left blank, so it is not an output.
        if (!(this->*output.File).isEmpty())
            outputs.push_back({QLatin1String(output.Column), this->*output.File});
    }
    return outputs;
}

QStringList TStudyColumns::OutputColumns()
{
    QStringList columns;
    for (const TOutputColumn& output : Analyses)
        columns << QLatin1String(output.Column);
    return columns;
}

QString TStudyColumns::AreasFile(const QString& recording) const
{
    // A given aois column wins even when the sidecar also exists.
    if (!Aois.isEmpty())
        return Aois;
    const QString sidecar = TAoiFile::SidecarName(recording);
    // The sidecar counts only if it exists at the time of the call; otherwise the empty result
    // means no areas.
    return QFileInfo::exists(sidecar) ? sidecar : QString();
}

const std::vector<TOption<TStudyColumns>>& TStudyColumns::Options()
{
    // Built on the first call and returned by reference afterwards, so every caller shares one
    // list.
    static const std::vector<TOption<TColumns>> options = StudyOptions();
    return options;
}
