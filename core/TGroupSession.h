#pragma once

#include "core/TExportBatchList.h"
#include "core/TExportPlan.h"

#include <QColor>
#include <QSize>
#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

class TAviReader;
class TRecordingSession;

// The recordings of a study's list over one scene video, played together:
// each participant's samples in a recording session of its own, scaled from
// that participant's eye data size to the player size, with the video offset
// of its row, its name and its colour. The group's clock is the video's: at
// time t of the video a participant shows the sample at t + its offset of its
// own eye data, found as a single recording finds the sample of a time, and
// the video shows its frame at t. An export of the group and playback in a
// window both work from these times.
class TGroupSession
{
public:
    struct TMember
    {
        QString Name;
        int VideoOffset = 0; // milliseconds of the video's start against this participant's eye data
        QColor Colour;
        std::unique_ptr<TRecordingSession> Session;
    };

    TGroupSession();
    ~TGroupSession();

    // Reads each row's recording (what it names as its background is not
    // used) and opens the scene video. Throws std::runtime_error with the
    // message for "Error: %s", naming the row's line when a recording fails.
    void Open(const std::vector<TExportBatchList::TRow>& rows, const QString& video, QSize playerSize);

    const std::vector<TMember>& Members() const { return FMembers; }
    TAviReader& Video() { return *FVideo; }
    const TAviReader& Video() const { return *FVideo; }
    QSize PlayerSize() const { return FPlayerSize; }
    // The files read: the video and every recording.
    QStringList Files() const;

    // Milliseconds of the scene video: the group's length.
    int Length() const;
    // The video frame shown at `time`; past the end its last one.
    int VideoFrameAt(int time) const;
    // The sample `member` shows at `time`; -1 before its first sample or after its last.
    int SampleIndexAt(const TMember& member, int time) const;
    // An export of the whole video, or of its span `rangeStart` to `rangeEnd`,
    // at `frameRate`. The plan's samples are the group's milliseconds: output
    // frame k shows the time First + k x 1000 / frameRate, rounded, and the
    // video frame of the plan.
    TExportPlan::TInput ExportPlan(int frameRate, bool selectedRange, int rangeStart, int rangeEnd) const;

private:
    std::vector<TMember> FMembers;
    std::unique_ptr<TAviReader> FVideo;
    QString FVideoFile;
    QSize FPlayerSize;
};
