#pragma once

#include <QString>
#include <QtGlobal>

#include <cstdio>

// How far a job run from the command line has come, on standard error. On a
// terminal a bar is redrawn in place as it fills; in a log file or a pipe each
// redraw would stay behind as noise, so a plain line is written at each tenth
// of the way instead.
class TProgressMeter
{
public:
    // Draws a bar when `err` is a terminal.
    explicit TProgressMeter(std::FILE* err);
    TProgressMeter(std::FILE* err, bool terminal);

    // `done` of `total`, with `extra` (such as the time left) after the figures.
    void Show(qint64 done, qint64 total, const QString& extra = {});
    // Takes a bar off its line, so that a line printed next stands on its own.
    void Clear();
    // All `total` done: the full bar or the last line, whatever was shown before.
    void End(qint64 total);
    // Ends a half-drawn bar's line, so that a message starts on a line of its own.
    void Abandon();

private:
    void Draw(const QString& text);
    void WriteLine(qint64 percent, qint64 done, qint64 total, const QString& extra);

    std::FILE* FErr;
    bool FTerminal;
    QString FBar;        // on a terminal, the bar on show; empty when none
    QString FBarKey;     // what the bar on show stands for
    qint64 FTenths = -1; // elsewhere, the last tenth of the way written
};
