/*
 * Holds the runner's two optional callbacks. Progress calls the first when it is set, and Stopping
 * combines the atomic Cancel flag with the second.
 */
#include "core/TJobReporter.h"

#include <utility>

TJobReporter::TJobReporter(TProgress onProgress, TStopRequest stopRequested)
    : FOnProgress(std::move(onProgress)), FStopRequested(std::move(stopRequested))
{
}

void TJobReporter::Progress(qint64 done, qint64 total) const
{
    if (FOnProgress)
        FOnProgress(done, total);
}

bool TJobReporter::Stopping() const
{
    return FCancelled || (FStopRequested && FStopRequested());
}
