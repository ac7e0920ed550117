#pragma once

#include "core/TRecordingJobOptions.h"

#include <QSize>
#include <QStringList>

#include <optional>
#include <vector>

// What one heat map without a window asks for: of one recording, of a group
// of participants over the same picture, or of one group minus another.
struct THeatMapOptions : TRecordingJobOptions
{
    // The recordings of one group, named one by one or by lists.
    struct TGroup
    {
        QStringList Recordings;
        QStringList Lists;   // the lists read
        QStringList Sources; // the lists and the recordings named, in order

        bool operator==(const TGroup&) const = default;
    };

    std::optional<int> At;          // milliseconds into the video whose frame is the background
    std::optional<double> Sigma;    // pixels; none: a thirtieth of the player width
    bool Samples = false;           // each valid sample instead of each fixation
    std::optional<int> Dispersion;  // the fixation limits; none: the settings file's
    std::optional<int> MinDuration; // milliseconds
    std::optional<QSize> Size;      // the picture drawn; none: the player size
    bool Caption = false;           // a line under the picture saying what it shows
    bool Pooled = false;            // a group's milliseconds added rather than each participant weighing the same
    int Jobs = 0;                   // participants read at once; 0: one for each processor
    TGroup Group;                   // the recordings; the first is also Recording's
    bool MinusGiven = false;        // the recordings named after --minus go to Minus
    TGroup Minus;

    // Adds a recording, or the recordings of a list (read at once), to the
    // group being named: the second once MinusGiven.
    void AddRecording(const QString& file);
    void AddList(const QString& list);

    // The options of `vistrel --heatmap`.
    static const std::vector<TOption<THeatMapOptions>>& Options();

    // A map of many participants: more than one recording, a list, or --minus.
    bool IsGroup() const { return Group.Recordings.size() > 1 || !Group.Lists.isEmpty() || MinusGiven; }
    // The picture's size: --size, or the player size.
    QSize DrawnSize() const { return Size.value_or(Recording.PlayerSize); }
    // The files read, which are never written over: the recordings, their
    // background and the lists.
    QStringList Inputs() const;
    // Refuses what the options cannot mean together, with the message for the
    // person at the terminal (std::runtime_error).
    void Check() const;

    // `width` and the height that keeps the proportions of `player`.
    static QSize Proportional(QSize player, int width);
};
