#pragma once

#include "core/TEnvironmentSettings.h"
#include "core/TExportEngine.h"
#include "core/TGroupSession.h"
#include "core/TJob.h"
#include "core/TSwarmOptions.h"
#include "video/TAviWriter.h"

// Many participants over one video as a job: reads the study's list, opens
// every recording and the scene video as a group, and writes through the
// export engine, as one export, the scene with each participant's gaze in a
// colour of its own and the legend of their names. Stopped, it finishes its
// file with the frames written so far, as an export from the command line does.
class TSwarmJob : public TJob
{
public:
    TSwarmJob(const TSwarmOptions& options, const TEnvironmentSettings& settings);

    void Run(TJobReporter& reporter) override;
    const TExportEngine::TResult& Result() const { return FResult; }
    // The group as opened by Run.
    const TGroupSession& Group() const { return FGroup; }

private:
    void CheckRange() const;

    TSwarmOptions FOptions;
    TEnvironmentSettings FSettings;
    TGroupSession FGroup;
    TAviWriter FWriter;
    TExportEngine::TResult FResult;
};
