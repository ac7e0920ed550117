/*
 * Show decides when to redraw or write; End finishes with a full bar or a 100% line; Clear and
 * Abandon wipe or end the bar on show. FBar remembers that bar, so each step knows how wide a line
 * to overwrite.
 */
#include "player/TProgressMeter.h"

#include "player/TCommandLineExport.h"

#include <climits>
#include <unistd.h>

namespace {
// Caps counts at INT_MAX for the int-based ProgressBar.
int Clamped(qint64 value)
{
    return int(std::min<qint64>(value, INT_MAX));
}
} // namespace

TProgressMeter::TProgressMeter(std::FILE* err) : TProgressMeter(err, isatty(fileno(err)) == 1) {}

TProgressMeter::TProgressMeter(std::FILE* err, bool terminal) : FErr(err), FTerminal(terminal) {}

void TProgressMeter::Show(qint64 done, qint64 total, const QString& extra)
{
    // Nothing to count before the work is known.
    if (total <= 0)
        return;
    if (FTerminal) {
        // Redrawn as the percentage or the extra change, not for every count,
        // so that a long job does not flood the terminal.
        const QString key = QString::number(done * 100 / total) + extra;
        if (key != FBarKey) {
            FBarKey = key;
            Draw(TCommandLineExport::ProgressBar(Clamped(done), Clamped(total)) + extra);
        }
        return;
    }
    // FTenths starts at -1, so the first call writes its 0% line; 37 of 200 is tenth 1.
    const qint64 tenths = done * 10 / total;
    if (tenths <= FTenths)
        return;
    FTenths = tenths;
    WriteLine(done * 100 / total, done, total, extra);
}

void TProgressMeter::WriteLine(qint64 percent, qint64 done, qint64 total, const QString& extra)
{
    std::fprintf(FErr, "%lld%% (%lld/%lld)%s\n", percent, done, total, qPrintable(extra));
    std::fflush(FErr);
}

void TProgressMeter::Draw(const QString& text)
{
    // Pads to the previous bar's width, so a shorter text leaves nothing behind.
    std::fprintf(FErr, "\r%-*s", int(FBar.size()), qPrintable(text));
    std::fflush(FErr);
    FBar = text;
}

void TProgressMeter::Clear()
{
    if (FBar.isEmpty())
        return;
    std::fprintf(FErr, "\r%*s\r", int(FBar.size()), "");
    std::fflush(FErr);
    FBar.clear();
    FBarKey.clear();
}

void TProgressMeter::End(qint64 total)
{
    if (FTerminal) {
        Draw(TCommandLineExport::ProgressBar(Clamped(total), Clamped(total)));
        Abandon();
    } else if (FTenths < 10) {
        FTenths = 10;
        WriteLine(100, total, total, {});
    }
}

void TProgressMeter::Abandon()
{
    if (FBar.isEmpty())
        return;
    std::fputc('\n', FErr);
    std::fflush(FErr);
    FBar.clear();
    FBarKey.clear();
}
