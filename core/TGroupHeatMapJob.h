#pragma once

#include "core/TEnvironmentSettings.h"
#include "core/TGroupHeatMap.h"
#include "core/THeatMapOptions.h"
#include "core/TJob.h"

#include <QImage>
#include <QString>
#include <QStringList>

#include <optional>

// One heat map of many participants over one picture or video frame, or of
// one group minus another. Every participant's recording is read with the same
// sizes and settings (the calibration covering the whole player picture), on
// worker threads, and added to the group in the order named, so the picture
// does not depend on how many threads read them.
class TGroupHeatMapJob : public TJob
{
public:
    struct TResult
    {
        QImage Picture;
        int Participants = 0; // counted in the first group: with equal weights, those with gaze
        int MinusParticipants = 0;
        int Points = 0;          // samples or fixations counted, of all participants
        QStringList WithoutGaze; // recordings with no valid gaze in the range
        double Sigma = 0.0;
        QString FileName;       // as written, when written
        bool Cancelled = false; // stopped before the file was written
    };

    // `settingsPath` names the settings file read, which is never written
    // over. Without options.Output the picture is made but not written.
    TGroupHeatMapJob(const THeatMapOptions& options, const TEnvironmentSettings& settings, const QString& settingsPath);

    // The frame of the background video to draw over, instead of the one at options.At.
    void SetVideoFrame(int frame) { FVideoFrame = frame; }

    // One step for each participant, then one to compose and write; a stop is
    // looked for before each.
    void Run(TJobReporter& reporter) override;
    const TResult& Result() const { return FResult; }

    // The unit the bar reads in.
    QString Unit() const;

private:
    struct TParticipant;
    TParticipant Read(const QString& recording, double sigma) const;

    THeatMapOptions FOptions;
    TEnvironmentSettings FSettings;
    QString FSettingsPath;
    std::optional<int> FVideoFrame;
    TResult FResult;
};
