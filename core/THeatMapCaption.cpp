/*
 * Builds the text under a heat map from the caption's fields, and the shorter phrases that fill
 * its Gaze and Scale fields. Text joins its parts with a middle dot in a fixed order: whose gaze,
 * how it is weighed, the spread, the range, then the scale when one is given.
 */
#include "core/THeatMapCaption.h"

#include <QFileInfo>

namespace {
// More sources than this are summed up by the count alone.
constexpr qsizetype MostSourcesNamed = 3;
} // namespace

QString THeatMapCaption::Text() const
{
    QStringList parts{Gaze};
    // Samples picks the weighing phrase; a group's Weighting follows it after a comma.
    QString weighing = Samples ? QStringLiteral("every valid sample, by duration")
                               : QStringLiteral("fixations, by duration");
    if (!Weighting.isEmpty())
        weighing += QStringLiteral(", ") + Weighting;
    // Sigma keeps four significant digits, so 21.3333 reads 21.33; the non-breaking spaces keep
    // the phrase on one line.
    parts << weighing
          << QStringLiteral("\u03C3\u00A0=\u00A0%1\u00A0px of the %2\u00D7%3 player picture")
                 .arg(QString::number(Sigma, 'g', 4))
                 .arg(PlayerSize.width())
                 .arg(PlayerSize.height());
    if (SelectedRange)
        parts << QStringLiteral("%1\u2013%2 ms").arg(RangeStart).arg(RangeEnd);
    else
        parts << (Group ? QStringLiteral("whole recordings") : QStringLiteral("whole recording"));
    if (!Scale.isEmpty())
        parts << Scale;
    return parts.join(QStringLiteral(" \u00B7 "));
}

QString THeatMapCaption::ScaleText(bool percent, bool difference)
{
    const QString unit = percent ? QStringLiteral("scale in % of a participant's gaze per px\u00B2")
                                 : QStringLiteral("scale in ms of gaze per px\u00B2");
    return difference ? QStringLiteral("red where the first group looked more, blue where the second did, ") + unit
                      : unit;
}

QString THeatMapCaption::Participants(int count, const QStringList& sources)
{
    QString text = count == 1 ? QStringLiteral("1 participant") : QStringLiteral("%1 participants").arg(count);
    // File names appear only for one to three sources; with none, or with more than three, the
    // count stands alone.
    if (sources.isEmpty() || sources.size() > MostSourcesNamed)
        return text;
    QStringList names;
    for (const QString& source : sources)
        names << QFileInfo(source).fileName();
    return text + QStringLiteral(" (%1)").arg(names.join(QStringLiteral(", ")));
}
