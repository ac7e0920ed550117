#pragma once

#include <QSize>
#include <QString>
#include <QStringList>

// The line under a heat map that says what it shows, so a figure stands on
// its own: whose gaze, how it is weighed, the spread and the range.
struct THeatMapCaption
{
    QString Gaze;          // a recording's name, or Participants()
    QString Weighting;     // for a group: how participants are weighed; empty for one recording
    bool Samples = false;  // every valid sample instead of every fixation
    double Sigma = 0.0;    // player pixels
    QSize PlayerSize;
    bool SelectedRange = false;
    int RangeStart = 0; // milliseconds
    int RangeEnd = 0;
    bool Group = false; // of many recordings
    QString Scale;      // what the colours and the bar's numbers mean

    // What the bar reads in: milliseconds, or with equal weights percent of a
    // participant's gaze, per square pixel; for a difference, which colour is which.
    static QString ScaleText(bool percent, bool difference);

    // "demo.eyd · fixations, by duration · σ = 21.33 px of the 640×480 player
    // picture · whole recording · scale in ms of gaze per px²"
    QString Text() const;
    // "12 participants (a.csv, b.eyd)": how many, and from where when that is
    // short to say: the lists and the recordings named, their file names.
    static QString Participants(int count, const QStringList& sources);
};
