/*
 * Plays many recordings' eye data against one video: each member keeps its own session, offset and
 * colour, and a moment of the video maps to a video frame and to each member's sample. The export
 * plan treats every millisecond of the video as one sample.
 */
#include "core/TGroupSession.h"

#include "core/TPlaybackClock.h"
#include "core/TRecordingSession.h"
#include "core/TSwarmColours.h"
#include "eyedata/ErrorLine.h"
#include "eyedata/TEyedatContainer.h"
#include "video/TAviReader.h"

#include <algorithm>
#include <limits>
#include <stdexcept>

TGroupSession::TGroupSession() : FVideo(std::make_unique<TAviReader>()) {}

TGroupSession::~TGroupSession() = default;

void TGroupSession::Open(const std::vector<TExportBatchList::TRow>& rows, const QString& video, QSize playerSize)
{
    // Earlier members are dropped first; a row that fails to open throws with the rows before it
    // already kept.
    FMembers.clear();
    FPlayerSize = playerSize;
    for (const TExportBatchList::TRow& row : rows) {
        TRecordingParameters parameters = row.Options.Recording;
        // Every member is forced to the shared player size and opens no video or picture of its
        // own.
        parameters.VideoChosen = parameters.BitmapChosen = false;
        parameters.PlayerSize = playerSize;
        // Colours follow row position, so reordering rows recolours members.
        TMember member{row.Name(), row.Options.VideoOffset, TSwarmColours::Of(int(FMembers.size())),
                       std::make_unique<TRecordingSession>()};
        member.Session->SetParameters(parameters);
        try {
            member.Session->OpenEyedata();
        } catch (const std::exception& e) {
            // The error names the row's number and name, with the error's own prefix removed.
            throw std::runtime_error(QStringLiteral("Row %1 (%2): %3")
                                         .arg(row.Number)
                                         .arg(member.Name, QString::fromStdString(std::string(WithoutErrorPrefix(e.what()))))
                                         .toStdString());
        }
        FMembers.push_back(std::move(member));
    }
    FVideoFile = video;
    // Reached only when every row opened.
    FVideo->Open(video);
}

QStringList TGroupSession::Files() const
{
    // The video first, then the eye data files in row order.
    QStringList files{FVideoFile};
    for (const TMember& member : FMembers)
        files << member.Session->Parameters().EyedatFilename;
    return files;
}

int TGroupSession::Length() const
{
    return int(FVideo->Duration());
}

int TGroupSession::VideoFrameAt(int time) const
{
    return TPlaybackClock::VideoFrameAt(time, 0, FVideo->FrameRate(), FVideo->FrameCount());
}

int TGroupSession::SampleIndexAt(const TMember& member, int time) const
{
    const TEyedatContainer& eyedata = member.Session->Eyedata();
    // Summed as long long: a time of 2,000,000,000 plus an offset of 500,000,000 passes the int
    // maximum and gives -1 instead of wrapping.
    const long long eyeTime = (long long)time + member.VideoOffset;
    if (eyeTime < 0 || eyeTime > std::numeric_limits<int>::max())
        return -1;
    const int index = TPlaybackClock::SampleIndexAt(int(eyeTime), eyedata.FrameRate());
    // A moment after the member's last sample has no sample.
    return index < eyedata.Count() ? index : -1;
}

TExportPlan::TInput TGroupSession::ExportPlan(int frameRate, bool selectedRange, int rangeStart, int rangeEnd) const
{
    TExportPlan::TInput plan;
    // At 1000 per second a sample index is a millisecond of the video, so Count is the video's
    // length.
    plan.EyeFPS = 1000;
    plan.Count = Length();
    plan.FrameRate = frameRate;
    plan.SelectedRange = selectedRange;
    plan.RangeStart = rangeStart;
    // The end is a frame of its own, as in an export's range; at the video's end it has no picture.
    plan.RangeEnd = std::min(rangeEnd, Length() - 1);
    // The video starts at the timeline's zero; members' offsets apply only in SampleIndexAt.
    plan.AviEnabled = true;
    plan.AviStart = 0;
    plan.VideoFrameRate = FVideo->FrameRate();
    plan.VideoFPS = FVideo->FPS();
    return plan;
}
