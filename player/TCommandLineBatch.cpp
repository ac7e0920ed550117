#include "player/TCommandLineBatch.h"

#include "core/TExportBatchList.h"
#include "core/TExportBatchRunner.h"
#include "core/TSettingsFile.h"
#include "eyedata/ErrorLine.h"
#include "player/TCommandLineExport.h"
#include "player/TInterruptSignals.h"
#include "player/TOptionWords.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QRegularExpression>
#include <QThread>

#include <climits>
#include <deque>
#include <optional>
#include <stdexcept>

namespace {

const QString BatchOption = QStringLiteral("--export-batch");

[[noreturn]] void Fail(const QString& message)
{
    throw std::runtime_error(message.toStdString());
}

void ShowError(std::FILE* err, const char* message)
{
    std::fprintf(err, "%s\n", ErrorLine(message).c_str());
}

int ParseJobs(const QString& text)
{
    bool ok = false;
    const int jobs = text.toInt(&ok);
    if (!ok || jobs < 1 || jobs > 256)
        Fail(QStringLiteral("-j expects a whole number of jobs from 1 to 256, not '%1'.").arg(text));
    return jobs;
}

std::pair<int, int> ParseRows(const QString& text)
{
    static const QRegularExpression pattern(QStringLiteral("^(\\d{1,9})(?:-(\\d{1,9}))?$"));
    const QRegularExpressionMatch match = pattern.match(text);
    const int first = match.hasMatch() ? match.captured(1).toInt() : 0;
    const int last = match.hasMatch() && match.hasCaptured(2) ? match.captured(2).toInt() : first;
    if (first < 1 || first > last)
        Fail(QStringLiteral("--rows expects K-M, row numbers counted from 1 with K not after M, not '%1'.").arg(text));
    return {first, last};
}

// The bar over all jobs, redrawn when its text changes; a job's line is
// printed over it and the bar drawn again below.
class TBatchProgress
{
public:
    explicit TBatchProgress(std::FILE* err) : FErr(err) { FClock.start(); }

    void Show(qint64 done, qint64 total)
    {
        // Nothing to count until an export has started.
        if (total == 0)
            return;
        QString text = TCommandLineExport::ProgressBar(int(std::min<qint64>(done, INT_MAX)),
                                                       int(std::min<qint64>(total, INT_MAX)));
        const std::optional<qint64> left = SecondsLeft(done, total);
        if (left)
            text += QStringLiteral(" %1 left").arg(TCommandLineBatch::Duration(*left));
        if (text == FLast)
            return;
        std::fprintf(FErr, "\r%-*s", int(FLast.size()), qPrintable(text));
        std::fflush(FErr);
        FLast = text;
    }

    void Print(std::FILE* out, const QString& line)
    {
        Clear();
        std::fprintf(out, "%s\n", qPrintable(line));
        std::fflush(out);
    }

    void End()
    {
        if (!FLast.isEmpty())
            std::fputc('\n', FErr);
        FLast.clear();
    }

private:
    // From the pace of the last few seconds: exports of other sizes and codecs
    // run at other paces, and the mix changes as they end.
    std::optional<qint64> SecondsLeft(qint64 done, qint64 total)
    {
        const qint64 now = FClock.elapsed();
        FPace.emplace_back(now, done);
        while (FPace.size() > 2 && now - FPace[1].first >= PaceWindow)
            FPace.pop_front();
        const auto [then, doneThen] = FPace.front();
        if (now - then < 1000 || done <= doneThen || total <= done)
            return std::nullopt;
        return (now - then) * (total - done) / (done - doneThen) / 1000;
    }

    static constexpr qint64 PaceWindow = 10000; // milliseconds

    void Clear()
    {
        if (FLast.isEmpty())
            return;
        std::fprintf(FErr, "\r%*s\r", int(FLast.size()), "");
        std::fflush(FErr);
        FLast.clear();
    }

    std::FILE* FErr;
    QElapsedTimer FClock;
    std::deque<std::pair<qint64, qint64>> FPace; // milliseconds, frames done
    QString FLast;
};

// Some of the recording reader's messages start with "Error: " themselves.
QString WithoutErrorPrefix(const QString& message)
{
    const QLatin1String prefix("Error: ");
    return message.startsWith(prefix) ? message.mid(prefix.size()) : message;
}

QString OutcomeLine(const TExportBatchRunner::TOutcome& outcome)
{
    const QString row = QStringLiteral("Row %1").arg(outcome.Row);
    if (!outcome.Error.isEmpty())
        return QStringLiteral("%1 failed: %2").arg(row, WithoutErrorPrefix(outcome.Error));
    if (outcome.Result.Cancelled)
        return QStringLiteral("%1 interrupted after %2 frames: %3")
            .arg(row)
            .arg(outcome.Result.FramesWritten)
            .arg(outcome.Result.FramesWritten > 0 ? outcome.Result.FileName : QStringLiteral("no file written"));
    return QStringLiteral("%1 ok: wrote %2 frames to %3")
        .arg(row)
        .arg(outcome.Result.FramesWritten)
        .arg(outcome.Result.FileName);
}

std::vector<TExportBatchList::TRow> RowsToRun(const TCommandLineBatch::TArguments& arguments)
{
    const TExportBatchList list = TExportBatchList::Read(arguments.List);
    return list.Slice(arguments.FirstRow, arguments.LastRow > 0 ? arguments.LastRow : int(list.Rows().size()));
}

} // namespace

bool TCommandLineBatch::IsBatchCommand(const QStringList& arguments)
{
    return TOptionWords::Given(arguments, BatchOption);
}

TCommandLineBatch::TArguments TCommandLineBatch::Parse(const QStringList& arguments)
{
    TArguments parsed;
    parsed.Jobs = QThread::idealThreadCount();
    bool listSeen = false;
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        QString word = arguments[i];
        std::optional<QString> value;
        const qsizetype equals = word.indexOf(QLatin1Char('='));
        if (word.startsWith(QLatin1String("--")) && equals > 0) {
            value = word.mid(equals + 1);
            word.truncate(equals);
        } else if (word.startsWith(QLatin1String("-j")) && word.size() > 2) {
            value = word.mid(2);
            word = QStringLiteral("-j");
        }
        const auto valueOf = [&]() {
            if (value)
                return *value;
            if (++i >= arguments.size())
                Fail(QStringLiteral("%1 needs a value.").arg(word));
            return arguments[i];
        };
        if (word == BatchOption) {
            if (std::exchange(listSeen, true))
                Fail(QStringLiteral("Give --export-batch once."));
            parsed.List = valueOf();
        } else if (word == QLatin1String("-j")) {
            parsed.Jobs = ParseJobs(valueOf());
        } else if (word == QLatin1String("--rows")) {
            std::tie(parsed.FirstRow, parsed.LastRow) = ParseRows(valueOf());
        } else if (word.startsWith(QLatin1Char('-'))) {
            Fail(QStringLiteral("Unknown option '%1'.").arg(word));
        } else {
            Fail(QStringLiteral("Unexpected argument '%1': the list names the recordings.").arg(word));
        }
    }
    if (parsed.List.isEmpty())
        Fail(QStringLiteral("--export-batch needs the name of the list (a .csv file)."));
    return parsed;
}

QString TCommandLineBatch::Usage()
{
    return QStringLiteral("Usage: vistrel --export-batch LIST.csv [-j N] [--rows K-M]\n"
                          "\n"
                          "Runs the exports of a list, N at a time, each as --export would run it.\n"
                          "The list's first line names its columns, separated by commas:\n"
                          "  recording, output (both needed), video, picture, eyedat_size,\n"
                          "  player_size, range, fps, codec, quality (the values --export takes),\n"
                          "  timecode, fixations (yes or no)\n"
                          "Each further line is one export; an empty cell takes the default, and a cell\n"
                          "in double quotes may hold commas. Relative paths in the list are read from\n"
                          "the list's folder. A list that is wrong anywhere, or whose rows write the\n"
                          "same file or a file another row reads, is refused before any export starts.\n"
                          "\n"
                          "  -j N                 exports at once (default: the number of processors)\n"
                          "  --rows K-M           only rows K to M, counted from 1 below the header, so\n"
                          "                       that many machines can share one list\n"
                          "\n"
                          "One line for each finished export says ok or failed and why; the exit code\n"
                          "is 0 only when every export went through (1 otherwise, 2 for a list refused).\n"
                          "Ctrl+C stops every export after the frame in hand and keeps what each wrote.\n");
}

QString TCommandLineBatch::Duration(qint64 seconds)
{
    const QString minutesAndSeconds =
        QStringLiteral("%1:%2").arg(seconds / 60 % 60).arg(seconds % 60, 2, 10, QLatin1Char('0'));
    if (seconds < 3600)
        return minutesAndSeconds;
    return QStringLiteral("%1:%2").arg(seconds / 3600).arg(minutesAndSeconds.rightJustified(5, QLatin1Char('0')));
}

int TCommandLineBatch::Run(const QStringList& arguments, const QString& settingsPath, std::FILE* out, std::FILE* err)
{
    std::vector<TExportBatchList::TRow> rows;
    TEnvironmentSettings settings;
    TArguments parsed;
    try {
        parsed = Parse(arguments);
    } catch (const std::exception& e) {
        ShowError(err, e.what());
        std::fprintf(err, "\n%s", qPrintable(Usage()));
        return 2;
    }
    try {
        rows = RowsToRun(parsed);
    } catch (const std::exception& e) {
        ShowError(err, e.what());
        return 2;
    }
    try {
        TMrudList mruds;
        TSettingsFile(settingsPath).Read(settings, mruds);
    } catch (const std::exception& e) {
        ShowError(err, e.what());
        return 1;
    }
    TBatchProgress progress(err);
    int done = 0;
    int failed = 0;
    const auto onFinished = [&](const TExportBatchRunner::TOutcome& outcome) {
        failed += outcome.Error.isEmpty() ? 0 : 1;
        done += outcome.Error.isEmpty() && !outcome.Result.Cancelled ? 1 : 0;
        progress.Print(out, OutcomeLine(outcome));
    };
    TExportBatchRunner batch(settings, parsed.Jobs, rows);
    batch.OnFinished = onFinished;
    TJobReporter reporter([&](qint64 frames, qint64 total) { progress.Show(frames, total); },
                          [] { return TInterruptSignals::Received() != 0; });
    batch.Run(reporter);
    progress.End();
    const int interrupted = TInterruptSignals::Received();
    std::fprintf(out, "%d of %zu exports done, %d failed%s.\n", done, rows.size(), failed,
                 interrupted ? ", the rest stopped" : "");
    if (interrupted)
        return 128 + interrupted;
    return failed > 0 ? 1 : 0;
}

int TCommandLineBatch::Main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication application(argc, argv);
    TInterruptSignals::Install();
    return Run(QGuiApplication::arguments().mid(1), TSettingsFile::DefaultPath(), stdout, stderr);
}
