/*
 * Builds the command-line options of a heat map and the methods that fill and check
 * THeatMapOptions. The table starts from the recording-job options. Its first entry is taken over
 * for recordings and .csv lists, and the heat-map options are added after it. Their handlers write
 * the struct's fields, most through member pointers. AddRecording and AddList send each input to
 * the first group, or to the second once --minus has set MinusGiven, so the order of the arguments
 * decides the groups. Check runs once everything is read and throws std::runtime_error with the
 * message for the terminal.
 */
#include "core/THeatMapOptions.h"

#include "core/TExportBatchList.h"
#include "core/THeatMap.h"
#include "core/TOptionValue.h"
#include "eyedata/TFixationDetector.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace {
using THeat = THeatMapOptions;

// Serves both as the option's name and as its Group, so the two always match.
const QString MinusOption = QStringLiteral("--minus");

// Every refusal in Check ends here, as a std::runtime_error carrying the message converted to a
// std::string.
[[noreturn]] void Fail(const QString& message)
{
    throw std::runtime_error(message.toStdString());
}

// The option's value goes through TOptionValue::WholeNumber and into the optional member, so an
// option given sets it and one left out keeps it empty.
TOption<THeat> WholeNumber(const QString& name, const QString& valueName, const QString& help,
                           std::optional<int> THeat::*value)
{
    return {{.Name = name, .ValueName = valueName, .Help = help},
            [value](THeat& options, const QString& subject, const QString& text) {
                options.*value = TOptionValue::WholeNumber(subject, text);
            }};
}

// The handler ignores the subject and text and only ever sets the member to true, so naming the
// switch twice changes nothing.
TOption<THeat> Switch(const QString& name, const QString& help, bool THeat::*value)
{
    return {{.Name = name, .Kind = TOptionDeclaration::Switch, .Help = help},
            [value](THeat& options, const QString&, const QString&) { options.*value = true; }};
}

// The test ignores case, so "groups.CSV" counts as a list; every other name is treated as a
// recording.
bool IsList(const QString& file)
{
    return file.endsWith(QLatin1String(".csv"), Qt::CaseInsensitive);
}

std::vector<TOption<THeat>> HeatMapOptions()
{
    // Within lets the inherited handlers reach the TRecordingJobOptions base of a THeatMapOptions
    // through the returned reference.
    std::vector<TOption<THeat>> options = TOption<THeat>::Within(
        TRecordingJobOptions::Options({.Name = QStringLiteral("--heatmap"),
                                       .ValueName = QStringLiteral("OUT.png"),
                                       .Help = QStringLiteral("the picture to write"),
                                       .Missing = QStringLiteral("--heatmap needs the name of the PNG file to write.")},
                                      QString()),
        [](THeat& options) -> TRecordingJobOptions& { return options; });
    // Any number of recordings, or lists of them; none is caught by Check,
    // since a list names them as well.
    TOption<THeat>& recordings = options.front();
    // The first inherited entry becomes the recordings entry: it gets a new name and help, an
    // empty Column and a new handler.
    recordings.Name = QStringLiteral("RECORDING.eyd...");
    recordings.Help = QStringLiteral("the recordings (.eyd files) or lists (.csv) of the map;\n"
                                     "more than one makes a map of the group");
    recordings.Column.clear();
    // Recordings and lists can be mixed freely; each file goes to AddList or AddRecording by its
    // ending alone.
    recordings.Read = [](THeat& options, const QString&, const QString& file) {
        IsList(file) ? options.AddList(file) : options.AddRecording(file);
    };
    const std::vector<TOption<THeat>> own{
        WholeNumber(QStringLiteral("--at"), QStringLiteral("MS"),
                    QStringLiteral("with --video, the time of the frame to draw over"), &THeat::At),
        {{.Name = QStringLiteral("--sigma"),
          .ValueName = QStringLiteral("PX"),
          .Help = QStringLiteral("the spread of each point in player pixels, %1..%2\n"
                                 "(default: a thirtieth of the player width)")
                      .arg(THeatMap::MinSigma)
                      .arg(THeatMap::MaxSigma)},
         [](THeat& options, const QString& subject, const QString& text) {
             // The bounds here are the same THeatMap constants printed in the help.
             options.Sigma =
                 TOptionValue::Number(subject, text, QStringLiteral("pixels"), THeatMap::MinSigma, THeatMap::MaxSigma);
         }},
        Switch(QStringLiteral("--samples"),
               QStringLiteral("weight every sample with a pupil by its duration\n"
                              "(default: every fixation by its duration)"),
               &THeat::Samples),
        WholeNumber(QStringLiteral("--dispersion"), QStringLiteral("D"),
                    QStringLiteral("a fixation's largest width + height in eye data units"), &THeat::Dispersion),
        WholeNumber(QStringLiteral("--min-duration"), QStringLiteral("MS"),
                    QStringLiteral("a fixation's shortest duration (defaults: the settings')"), &THeat::MinDuration),
        {{.Name = QStringLiteral("--size"),
          .ValueName = QStringLiteral("WxH"),
          .Help = QStringLiteral("the picture's size, up to %1x%1, in the player size's\n"
                                 "proportions (default: the player size)")
                      .arg(THeatMap::MaxSide)},
         [](THeat& options, const QString& subject, const QString& text) {
             // Only each side's bound is checked while the arguments are read; Check tests the
             // proportions against the player size afterwards.
             options.Size = TOptionValue::Size(subject, text, THeatMap::MaxSide);
         }},
        Switch(QStringLiteral("--caption"),
               QStringLiteral("a line under the picture naming the recordings, the\n"
                              "weighting, sigma and the range"),
               &THeat::Caption),
        {{.Name = QStringLiteral("--list"),
          .Kind = TOptionDeclaration::File,
          .ValueName = QStringLiteral("LIST.csv"),
          .Help = QStringLiteral("the recordings in the recording column of a batch list")},
         [](THeat& options, const QString&, const QString& list) { options.AddList(list); }},
        Switch(QStringLiteral("--pooled"),
               QStringLiteral("add up the participants' times (default: each\n"
                              "participant weighs the same)"),
               &THeat::Pooled),
        {{.Name = MinusOption,
          .Kind = TOptionDeclaration::Switch,
          .Help = QStringLiteral("the recordings and lists after it are a second group,\n"
                                 "subtracted from the first"),
          .Group = MinusOption},
         [](THeat& options, const QString&, const QString&) { options.MinusGiven = true; }},
        {{.Name = QStringLiteral("-j"),
          .ValueName = QStringLiteral("N"),
          .Help = QStringLiteral("participants read at once (default: the number of\n"
                                 "processors)")},
         [](THeat& options, const QString& subject, const QString& text) {
             // The bounds are 1 to 256; when -j is left out, Jobs stays 0, which the header reads
             // as one job per processor.
             options.Jobs = TOptionValue::Count(subject, text, QStringLiteral("jobs"), 1, 256);
         }},
    };
    // The own options go after the inherited ones, so the recordings entry stays at the front.
    options.insert(options.end(), own.begin(), own.end());
    return options;
}
} // namespace

const std::vector<TOption<THeatMapOptions>>& THeatMapOptions::Options()
{
    // The table is built on the first call and shared by every later one.
    static const std::vector<TOption<THeat>> options = HeatMapOptions();
    return options;
}

void THeatMapOptions::AddRecording(const QString& file)
{
    // Picked on each call, so files named before --minus go to Group and files named after it go
    // to Minus.
    TGroup& group = MinusGiven ? Minus : Group;
    // Only the first file named sets the base options' recording; later files leave it as it is.
    if (Recording.EyedatFilename.isEmpty())
        Recording.EyedatFilename = file;
    group.Recordings << file;
    // Recordings feeds the map, while Sources keeps the names as given, with lists and recordings
    // interleaved.
    group.Sources << file;
}

void THeatMapOptions::AddList(const QString& list)
{
    TGroup& group = MinusGiven ? Minus : Group;
    // The list is read at once, so a list that cannot be read fails here, while the arguments are
    // parsed.
    const QStringList recordings = TExportBatchList::Recordings(list);
    // When no recording is set yet, the list's first recording becomes the base options'
    // recording.
    if (Recording.EyedatFilename.isEmpty())
        Recording.EyedatFilename = recordings.front();
    group.Recordings << recordings;
    // Lists holds only list names, and Sources records the list itself rather than its recordings.
    group.Lists << list;
    group.Sources << list;
}

QStringList THeatMapOptions::Inputs() const
{
    // The base options' files come first, then the recordings and lists of both groups. A
    // recording named directly and also inside a list appears twice.
    QStringList inputs = Recording.Files();
    for (const TGroup* group : {&Group, &Minus})
        inputs << group->Recordings << group->Lists;
    return inputs;
}

void THeatMapOptions::Check() const
{
    // Defaults fill whichever limit was not given, so --dispersion alone is still checked against
    // the default minimum duration.
    TFixationDetector::CheckLimits(Dispersion.value_or(TFixationDetector::DefaultDispersion),
                                   MinDuration.value_or(TFixationDetector::DefaultMinDuration));
    // This test comes before the general one, so that an empty first group before --minus gets the
    // message about --minus.
    if (MinusGiven && Group.Recordings.isEmpty())
        Fail(QStringLiteral("Name the recordings of the first group before --minus."));
    if (Group.Recordings.isEmpty())
        Fail(QStringLiteral("Name the recording (an .eyd file) to make the heat map of."));
    if (MinusGiven && Minus.Recordings.isEmpty())
        Fail(QStringLiteral("--minus needs the recordings or lists of the second group after it."));
    // A video has many pictures: the heat map needs to be told which one.
    if (Recording.VideoChosen != At.has_value())
        Fail(QStringLiteral("--video and --at go together: --at names the time of the video's frame to draw over."));
    const QSize player = Recording.PlayerSize;
    // With a player of 1280x720, --size 640x361 gives |361*1280 - 640*720| = 1280, which is not
    // above 1280, so it passes. 640x362 gives 2560 and is refused, with 640x360 offered instead.
    if (Size) {
        const QSize proportional = Proportional(player, Size->width());
        // Within a pixel of the player's proportions, across or down.
        if (std::abs(Size->height() * player.width() - Size->width() * player.height()) >
            std::max(player.width(), player.height()))
            Fail(QStringLiteral("--size %1 does not keep the proportions of the player size %2; give %3.")
                     .arg(TOptionValue::SizeText(*Size), TOptionValue::SizeText(player),
                          TOptionValue::SizeText(proportional)));
    }
}

QSize THeatMapOptions::Proportional(QSize player, int width)
{
    // The height is rounded and never drops below 1. A player of 1280x720 with width 100 gives
    // 56.25, so 56; a player of 1920x100 with width 5 gives 0.26, which rounds to 0 and is raised
    // to 1.
    return QSize(width, std::max(1, int(std::lround(double(width) * player.height() / player.width()))));
}
