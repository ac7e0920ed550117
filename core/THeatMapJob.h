#pragma once

#include "core/TEnvironmentSettings.h"
#include "core/THeatMapOptions.h"
#include "core/TJob.h"
#include "core/TRecordingSession.h"

#include <QImage>
#include <QString>
#include <QStringList>

#include <optional>

// One heat map: the density of gaze over the recording's background with its
// colour bar. The window composes from its open recording, the command line
// opens one as the export does; both go through Compose, so they draw the same
// picture from the same inputs.
class THeatMapJob : public TJob
{
public:
    // Which part of an open recording a heat map shows, and over what.
    struct TRequest
    {
        bool SelectedRange = false;
        int RangeStart = 0; // milliseconds, end excluded
        int RangeEnd = 0;
        int VideoFrame = -1; // the background's frame; -1 for none
        std::optional<double> Sigma;
        bool Samples = false;
    };

    struct TResult
    {
        QImage Picture;
        int Points = 0; // samples or fixations counted; none leaves the background alone
        double Sigma = 0.0;
        QString FileName;       // as written, when written
        bool Cancelled = false; // stopped before the file was written
    };

    // `settingsPath` names the settings file read, which is never written over.
    THeatMapJob(const THeatMapOptions& options, const TEnvironmentSettings& settings, const QString& settingsPath);

    // Opens the recording and its background, composes and writes the PNG
    // file: three steps, with a stop looked for before each.
    void Run(TJobReporter& reporter) override;
    const TResult& Result() const { return FResult; }

    // The heat map of an open recording.
    static TResult Compose(const TRecordingSession& session, const TEnvironmentSettings& settings,
                           const TRequest& request);
    // Writes `picture` as a PNG file under a hidden temporary name beside
    // `fileName` and renames it once complete; refuses to write over `inputs`.
    static void Save(const QImage& picture, const QString& fileName, const QStringList& inputs);

private:
    void CheckRange() const;
    int BackgroundFrame() const;

    THeatMapOptions FOptions;
    TEnvironmentSettings FSettings;
    QString FSettingsPath;
    TRecordingSession FSession;
    TResult FResult;
};
