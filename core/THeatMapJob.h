#pragma once

#include "core/TEnvironmentSettings.h"
#include "core/THeatMapOptions.h"
#include "core/TJob.h"
#include "core/TRecordingSession.h"

#include <QImage>
#include <QString>
#include <QStringList>

#include <optional>

class THeatMap;
struct THeatMapCaption;

// One heat map: the density of gaze over the recording's background with its
// colour bar. The window composes from its open recording, the command line
// opens one as the export does; both go through Compose, so they draw the same
// picture from the same inputs.
class THeatMapJob : public TJob
{
public:
    // Which part of an open recording a heat map shows, over what, and how.
    struct TRequest
    {
        bool SelectedRange = false;
        int RangeStart = 0; // milliseconds, end excluded
        int RangeEnd = 0;
        int VideoFrame = -1; // the background's frame; -1 for none
        std::optional<double> Sigma;
        bool Samples = false;
        QSize Size;           // the picture drawn; empty: the player size
        bool Caption = false; // a line under the picture saying what it shows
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

    // `settings` with the fixation limits that `options` name.
    static TEnvironmentSettings SettingsFor(const THeatMapOptions& options, const TEnvironmentSettings& settings);
    // What a job of `options` asks of the recording open in `session`: its
    // range, the video frame at --at, and how to draw.
    static TRequest RequestFor(const THeatMapOptions& options, const TRecordingSession& session);
    // Refuses a range that does not lie within the recording open in
    // `session`; `named` puts the recording's name in the message.
    static void CheckRange(const TRecordingSession& session, const TRecordingJobOptions& options, bool named);
    // The background of an open recording at `size`, scaled smoothly from the
    // picture's or the frame's own pixels when that is not the player size.
    static QImage Background(const TRecordingSession& session, const TEnvironmentSettings& settings, int frame,
                             QSize size);
    // The caption's parts that the request and the map say.
    static THeatMapCaption Caption(const TRequest& request, const THeatMap& map);

private:
    THeatMapOptions FOptions;
    TEnvironmentSettings FSettings;
    QString FSettingsPath;
    TRecordingSession FSession;
    TResult FResult;
};
