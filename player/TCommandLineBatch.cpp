#include "player/TCommandLineBatch.h"

#include "core/TExportBatchList.h"
#include "core/TExportBatchRunner.h"
#include "core/TExportOptions.h"
#include "core/TOptionParser.h"
#include "core/TOptionValue.h"
#include "core/TSettingsFile.h"
#include "eyedata/ErrorLine.h"
#include "player/TCommandLineExport.h"
#include "player/TCommandLineOptions.h"
#include "player/TInterruptSignals.h"
#include "player/TProgressMeter.h"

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

using TArguments = TCommandLineBatch::TArguments;

std::vector<TOption<TArguments>> BatchOptions()
{
    return {
        {{.Name = BatchOption,
          .Kind = TOptionDeclaration::File,
          .ValueName = QStringLiteral("LIST.csv"),
          .Group = BatchOption,
          .Missing = QStringLiteral("--export-batch needs the name of the list (a .csv file).")},
         [](TArguments& arguments, const QString&, const QString& list) { arguments.List = list; }},
        {{.Name = QStringLiteral("-j"),
          .ValueName = QStringLiteral("N"),
          .Help = QStringLiteral("exports at once (default: the number of processors)")},
         [](TArguments& arguments, const QString& subject, const QString& text) {
             arguments.Jobs = TOptionValue::Count(subject, text, QStringLiteral("jobs"), 1, 256);
         }},
        {{.Name = QStringLiteral("--rows"),
          .ValueName = QStringLiteral("K-M"),
          .Help = QStringLiteral("only rows K to M, counted from 1 below the header, so\n"
                                 "that many machines can share one list")},
         [](TArguments& arguments, const QString&, const QString& text) {
             std::tie(arguments.FirstRow, arguments.LastRow) = ParseRows(text);
         }},
        TCommandLineOptions::VerboseOption<TArguments>(),
        {{.Name = QStringLiteral("RECORDING.eyd"), .Hidden = true},
         [](TArguments&, const QString&, const QString& word) {
             Fail(QStringLiteral("Unexpected argument '%1': the list names the recordings.").arg(word));
         }},
    };
}

// The list's columns as the usage names them: those needed, the values
// --export takes, then the switches.
QString ColumnsText()
{
    QStringList needed, values, switches;
    for (const TOption<TExportOptions>& option : TExportOptions::Options()) {
        if (option.Column.isEmpty())
            continue;
        QStringList& kind = !option.Missing.isEmpty()                   ? needed
                            : option.Kind == TOptionDeclaration::Switch ? switches
                                                                        : values;
        kind << option.Column;
    }
    // Each column with its comma, the last of a kind with what they have in common.
    const auto listed = [](const QStringList& columns, const QString& note) {
        QStringList items;
        for (const QString& column : columns)
            items << column + QLatin1Char(',');
        items.last() = columns.last() + note;
        return items;
    };
    QStringList items = listed(needed, QStringLiteral(" (both needed),")) +
                        listed(values, QStringLiteral(" (the values --export takes),")) +
                        listed(switches, QStringLiteral(" (yes or no)"));
    return TOptionParser::Wrapped(QStringLiteral("  ") + items.takeFirst(), items, 2, 72);
}

// The bar over all jobs, redrawn when its text changes; a job's line is
// printed over it and the bar drawn again below.
class TBatchProgress
{
public:
    explicit TBatchProgress(std::FILE* err) : FMeter(err) { FClock.start(); }

    void Show(qint64 done, qint64 total)
    {
        // Nothing to count until an export has started.
        if (total == 0)
            return;
        const std::optional<qint64> left = SecondsLeft(done, total);
        FMeter.Show(done, total, left ? QStringLiteral(" %1 left").arg(TCommandLineBatch::Duration(*left)) : QString());
    }

    void Print(std::FILE* out, const QString& line)
    {
        FMeter.Clear();
        std::fprintf(out, "%s\n", qPrintable(line));
        std::fflush(out);
    }

    void End() { FMeter.Abandon(); }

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

    TProgressMeter FMeter;
    QElapsedTimer FClock;
    std::deque<std::pair<qint64, qint64>> FPace; // milliseconds, frames done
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

const std::vector<TOption<TCommandLineBatch::TArguments>>& TCommandLineBatch::Options()
{
    static const std::vector<TOption<TArguments>> options = BatchOptions();
    return options;
}

bool TCommandLineBatch::IsBatchCommand(const QStringList& arguments)
{
    return TOptionParser::Given(arguments, BatchOption);
}

TCommandLineBatch::TArguments TCommandLineBatch::Parse(const QStringList& arguments)
{
    TArguments parsed;
    parsed.Jobs = QThread::idealThreadCount();
    TOptionParser::Parse(arguments, Options(), parsed);
    return parsed;
}

QString TCommandLineBatch::Usage()
{
    return TOptionParser::Synopsis(QStringLiteral("Usage: vistrel"), TOptionParser::Declarations(Options())) +
           QStringLiteral("\n"
                          "\n"
                          "Runs the exports of a list, N at a time, each as --export would run it.\n"
                          "The list's first line names its columns, separated by commas:\n") +
           ColumnsText() +
           QStringLiteral("\n"
                          "Each further line is one export; an empty cell takes the default, and a cell\n"
                          "in double quotes may hold commas. Relative paths in the list are read from\n"
                          "the list's folder. A list that is wrong anywhere, or whose rows write the\n"
                          "same file or a file another row reads, is refused before any export starts.\n"
                          "\n") +
           TOptionParser::Lines(TOptionParser::Declarations(Options())) +
           QStringLiteral("\n"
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
