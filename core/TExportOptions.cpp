/*
 * Builds the export command's option table. It holds the options shared with other recording jobs,
 * reached through the TRecordingJobOptions part of TExportOptions, followed by the export's own
 * options. Each entry pairs a declaration (name, value name, help, batch-list column) with a
 * setter that parses text into a field. ExportOptions builds the table and Options keeps it in a
 * function-local static. The Qualities table serves both the help text and the mapping from names
 * to values.
 */
#include "core/TExportOptions.h"

#include "core/TEnvironmentSettings.h"
#include "core/TOptionValue.h"

#include <stdexcept>

namespace {
using TExport = TExportOptions;

[[noreturn]] void Fail(const QString& message)
{
    throw std::runtime_error(message.toStdString());
}

// "Highest, "Very High", High, Medium or Low": a name of more than one word in quotes.
QString QualityNames()
{
    QStringList names;
    for (const TExport::TQuality& quality : TExport::Qualities) {
        const QString name = QString::fromLatin1(quality.Name);
        // For example, "Very High" is listed as "\"Very High\"", so it reads as one name.
        names << (name.contains(QLatin1Char(' ')) ? QLatin1Char('"') + name + QLatin1Char('"') : name);
    }
    return TOptionValue::Listed(names, QStringLiteral("or"));
}

QString QualityName(int value)
{
    for (const TExport::TQuality& quality : TExport::Qualities) {
        if (quality.Value == value)
            return QString::fromLatin1(quality.Name);
    }
    // A value with no name shows as its number: 7000 prints "7000".
    return QString::number(value);
}

TOption<TExport> Switch(const QString& name, const QString& column, const QString& help, bool TExport::*on)
{
    // A switch takes no value; its setter ignores subject and text and sets the member `on` points
    // to. Naming it twice sets it twice.
    return {{.Name = name, .Kind = TOptionDeclaration::Switch, .Help = help, .Column = column},
            [on](TExport& options, const QString&, const QString&) { options.*on = true; }};
}

std::vector<TOption<TExport>> ExportOptions()
{
    // The frame-rate bounds come from the settings field, so the help and the check use the same
    // range.
    const TEnvironmentSettings::TField& frameRate = TEnvironmentSettings::FieldOf(&TEnvironmentSettings::FrameRate);
    // The shared options are given the accessor that reaches the TRecordingJobOptions part of a
    // TExport.
    std::vector<TOption<TExport>> options =
        TOption<TExport>::Within(TRecordingJobOptions::Options(
                                     {.Name = QStringLiteral("--export"),
                                      .ValueName = QStringLiteral("OUT.avi"),
                                      .Help = QStringLiteral("the video to write; \".avi\" is added at the end unless\n"
                                                             "the name contains \".avi\" anywhere, in any case,\n"
                                                             "or ends in \".mp4\" or \".mkv\", which write an MP4 or\n"
                                                             "Matroska file (H.264 unless --codec names another)"),
                                      .Missing = QStringLiteral("--export needs the name of the AVI file to write.")},
                                     QStringLiteral("Name the recording (an .eyd file) to export."),
                                     QStringLiteral("only this span, in milliseconds, within the\n"
                                                    "recording; the last frame shows the moment END\n"
                                                    "(default: all)")),
                                 [](TExport& options) -> TRecordingJobOptions& { return options; });
    // The quality help names its default through a default-constructed TExport, so the help
    // follows whatever that default is.
    const std::vector<TOption<TExport>> own{
        {{.Name = QStringLiteral("--video-offset"),
          .ValueName = QStringLiteral("MS"),
          .Help = QStringLiteral("milliseconds the video starts after the eye data, as\n"
                                 "the window's video bar sets it; negative: before (default 0)"),
          .Column = QStringLiteral("video_offset_ms")},
         [](TExport& options, const QString& subject, const QString& text) {
             // The offset is bounded symmetrically by MaxVideoOffset; a negative value puts the
             // video before the eye data.
             options.VideoOffset = TOptionValue::Count(subject, text, QStringLiteral("milliseconds"),
                                                       -TExport::MaxVideoOffset, TExport::MaxVideoOffset);
         }},
        {{.Name = QStringLiteral("--fps"),
          .ValueName = QStringLiteral("N"),
          .Help = QStringLiteral("frames per second, %1..%2 (default: the settings')")
                      .arg(frameRate.Min)
                      .arg(frameRate.Max),
          .Column = QStringLiteral("fps")},
         [frameRate](TExport& options, const QString& subject, const QString& text) {
             options.FrameRate =
                 TOptionValue::Count(subject, text, QStringLiteral("frames per second"), frameRate.Min, frameRate.Max);
         }},
        {{.Name = QStringLiteral("--codec"),
          .ValueName = QStringLiteral("FOURCC"),
          .Help = QStringLiteral("compressor, such as MJPG (default: no compression)"),
          .Column = QStringLiteral("codec")},
         [](TExport& options, const QString& subject, const QString& text) {
             // Same rule and message as TExportOptionParser::Codec.
             if (text.isEmpty() || text.size() > 4)
                 Fail(QStringLiteral("%1 expects a four-character code such as MJPG, not '%2'.").arg(subject, text));
             options.Codec = text;
         }},
        {{.Name = QStringLiteral("--quality"),
          .ValueName = QStringLiteral("NAME"),
          .Help = QStringLiteral("%1 (default %2)").arg(QualityNames(), QualityName(TExport().Quality)),
          .Column = QStringLiteral("quality")},
         [](TExport& options, const QString& subject, const QString& text) {
             // An unknown name is refused with the full list of names in the message.
             const std::optional<int> quality = TExport::QualityOf(text);
             if (!quality)
                 Fail(QStringLiteral("%1 expects %2, not '%3'.").arg(subject, QualityNames(), text));
             options.Quality = *quality;
         }},
        Switch(QStringLiteral("--timecode"), QStringLiteral("timecode"),
               QStringLiteral("draw the recording time and sample number into each frame"), &TExport::Timecode),
        Switch(QStringLiteral("--fixations"), QStringLiteral("fixations"),
               QStringLiteral("draw the scan path over the trail, as Tools > Show\n"
                              "Fixations does, with the fixation limits of Vistrel.ini"),
               &TExport::Fixations),
        TOption<TExport>::Within(
            std::vector{TAoiSource::Option(QStringLiteral("draw these areas of interest, with their names, over\n"
                                                          "the trail (NAME.aois.json)"))},
            [](TExport& options) -> TAoiSource& { return options.Aois; })[0],
    };
    // The export's own options are placed after the shared ones in the table.
    options.insert(options.end(), own.begin(), own.end());
    return options;
}
} // namespace

// This reads the same table the help lists, so every name the help offers is accepted, compared
// whole and in any case.
std::optional<int> TExportOptions::QualityOf(const QString& name)
{
    for (const TQuality& quality : Qualities) {
        if (name.compare(QLatin1String(quality.Name), Qt::CaseInsensitive) == 0)
            return quality.Value;
    }
    return std::nullopt;
}

const std::vector<TOption<TExportOptions>>& TExportOptions::Options()
{
    // The table is built on the first call, with static initialization that C++ makes thread-safe,
    // and the returned reference stays valid for the rest of the program.
    static const std::vector<TOption<TExport>> options = ExportOptions();
    return options;
}
