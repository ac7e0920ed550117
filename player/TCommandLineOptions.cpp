#include "player/TCommandLineOptions.h"

#include "core/TExportOptionParser.h"
#include "core/TScaledClock.h"

#include <stdexcept>

namespace {
[[noreturn]] void Fail(const QString& message)
{
    throw std::runtime_error(message.toStdString());
}

double ParseSpeed(const QString& option, const QString& text)
{
    bool number = false;
    const double speed = text.toDouble(&number);
    if (number && TScaledClock::SpeedIndexOf(speed))
        return speed;
    QStringList speeds;
    for (const double offered : TScaledClock::Speeds)
        speeds << QString::number(offered);
    Fail(QStringLiteral("%1 expects one of %2 or %3, not '%4'.")
             .arg(option, speeds.mid(0, speeds.size() - 1).join(QStringLiteral(", ")), speeds.last(), text));
}

class ArgumentReader
{
public:
    explicit ArgumentReader(const QStringList& arguments) : FArguments(arguments) {}
    bool AtEnd() const { return FNext >= FArguments.size(); }

    // Splits "--name=value" so options take their value either way.
    QString NextName()
    {
        QString argument = FArguments[FNext++];
        FInlineValue.reset();
        const qsizetype equals = argument.indexOf(QLatin1Char('='));
        if (argument.startsWith(QLatin1String("--")) && equals > 0) {
            FInlineValue = argument.mid(equals + 1);
            argument.truncate(equals);
        }
        return argument;
    }

    QString Value(const QString& option)
    {
        if (FInlineValue)
            return *std::exchange(FInlineValue, std::nullopt);
        if (AtEnd())
            Fail(QStringLiteral("%1 needs a value.").arg(option));
        return FArguments[FNext++];
    }

    void NoValue(const QString& option) const
    {
        if (FInlineValue)
            Fail(QStringLiteral("%1 takes no value.").arg(option));
    }

private:
    const QStringList& FArguments;
    qsizetype FNext = 0;
    std::optional<QString> FInlineValue;
};
} // namespace

namespace {
void SetRecording(TCommandLineOptions& options, const QString& file)
{
    if (!options.Recording.isEmpty())
        Fail(QStringLiteral("Only one recording can be opened, but '%1' follows '%2'.").arg(file, options.Recording));
    options.Recording = file;
}

void SetBackground(TCommandLineOptions& options, TCommandLineOptions::TBackground kind, const QString& option,
                   const QString& file)
{
    if (options.Background != TCommandLineOptions::TBackground::None)
        Fail(QStringLiteral("Give either --video or --picture, once."));
    if (file.isEmpty())
        Fail(QStringLiteral("%1 needs a file name.").arg(option));
    options.Background = kind;
    options.BackgroundFile = file;
}
} // namespace

TCommandLineOptions TCommandLineOptions::Parse(const QStringList& arguments)
{
    TCommandLineOptions options;
    ArgumentReader reader(arguments);
    while (!reader.AtEnd()) {
        const QString word = reader.NextName();
        if (word == QLatin1String("--")) {
            // Everything after "--" is a file name, even when it starts with "-".
            while (!reader.AtEnd())
                SetRecording(options, reader.Value(word));
        } else if (word == QLatin1String("--help") || word == QLatin1String("-h")) {
            reader.NoValue(word);
            options.Help = true;
        } else if (word == QLatin1String("--version")) {
            reader.NoValue(word);
            options.Version = true;
        } else if (word == QLatin1String("--video")) {
            SetBackground(options, TBackground::Video, word, reader.Value(word));
        } else if (word == QLatin1String("--picture")) {
            SetBackground(options, TBackground::Picture, word, reader.Value(word));
        } else if (word == QLatin1String("--eyedat-size")) {
            options.EyedatSize = TExportOptionParser::EyedatSize(word, reader.Value(word));
        } else if (word == QLatin1String("--player-size")) {
            options.PlayerSize = TExportOptionParser::PlayerSize(word, reader.Value(word));
        } else if (word == QLatin1String("--speed")) {
            options.Speed = ParseSpeed(word, reader.Value(word));
        } else if (word.startsWith(QLatin1Char('-')) && word.size() > 1) {
            Fail(QStringLiteral("Unknown option '%1'.").arg(word));
        } else {
            SetRecording(options, word);
        }
    }
    if (options.Recording.isEmpty() && !options.Help && !options.Version &&
        (options.Background != TBackground::None || options.EyedatSize || options.PlayerSize || options.Speed))
        Fail(QStringLiteral("Name the recording (an .eyd file) to open with these options."));
    return options;
}

void TCommandLineOptions::ApplyTo(TRecordingJobOptions& job) const
{
    job.Recording = Recording;
    job.Background = Background;
    job.BackgroundFile = BackgroundFile;
    job.EyedatSize = EyedatSize.value_or(job.EyedatSize);
    job.PlayerSize = PlayerSize.value_or(job.PlayerSize);
}

void TCommandLineOptions::ApplyTo(TRecordingParameters& recording) const
{
    recording.EyedatFilename = Recording;
    recording.VideoChosen = Background == TBackground::Video;
    recording.BitmapChosen = Background == TBackground::Picture;
    if (Background != TBackground::None)
        (recording.VideoChosen ? recording.AVIVideoFilename : recording.BitmapFilename) = BackgroundFile;
    recording.EyedatSize = EyedatSize.value_or(recording.EyedatSize);
    recording.PlayerSize = PlayerSize.value_or(recording.PlayerSize);
}

QString TCommandLineOptions::Usage()
{
    return QStringLiteral("Usage: vistrel [RECORDING.eyd] [--video FILE | --picture FILE]\n"
                          "               [--eyedat-size WxH] [--player-size WxH] [--speed X]\n"
                          "\n"
                          "Plays an eye-tracker recording with its gaze trail over a scene video or a\n"
                          "still picture.\n"
                          "\n"
                          "  RECORDING.eyd        the EYEDAT recording to open at start\n"
                          "  --video FILE         scene video (AVI) to show behind the gaze\n"
                          "  --picture FILE       still picture (BMP, GIF, JPEG, PNG) to show instead\n"
                          "  --eyedat-size WxH    the eye tracker's coordinate space, 1..5000 (default 260x240)\n"
                          "  --player-size WxH    the size of the composed picture, 1..2000 (default 640x480)\n"
                          "  --speed X            play at 0.25, 0.5, 1, 2 or 4 times real time (default 1)\n"
                          "  --help               show this text and exit\n"
                          "  --version            show the version and exit\n");
}
