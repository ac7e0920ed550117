#include "core/TExportPlan.h"
#include "core/TTimecodeStamp.h"

#include <gtest/gtest.h>

namespace {

using TFrame = TExportPlan::TFrame;

TExportPlan::TInput EyeData(int fps, int count, int frameRate)
{
    TExportPlan::TInput input;
    input.EyeFPS = fps;
    input.Count = count;
    input.FrameRate = frameRate;
    return input;
}

TExportPlan::TInput WithRange(TExportPlan::TInput input, int start, int end)
{
    input.SelectedRange = true;
    input.RangeStart = start;
    input.RangeEnd = end;
    return input;
}

TExportPlan::TInput WithVideoRate(TExportPlan::TInput input, TRationalRate rate, int aviStart)
{
    input.AviEnabled = true;
    input.VideoRate = rate;
    input.AviStart = aviStart;
    return input;
}

TExportPlan::TInput WithVideo(TExportPlan::TInput input, int videoFps, int aviStart)
{
    return WithVideoRate(input, TRationalRate(videoFps), aviStart);
}

std::vector<int> Indexes(const TExportPlan& plan)
{
    std::vector<int> indexes;
    for (const TFrame& frame : plan.Frames())
        indexes.push_back(frame.Index);
    return indexes;
}

std::vector<int> VideoFrames(const TExportPlan& plan, size_t count)
{
    std::vector<int> frames;
    for (const TFrame& frame : plan.Frames())
        if (frames.size() < count)
            frames.push_back(frame.VideoFrame);
    return frames;
}

TEST(ExportPlanTest, SpanAndNumberOfFrames)
{
    struct Case
    {
        const char* what;
        TExportPlan::TInput input;
        int first, last;
        size_t frames;
        int lastIndex;
    };
    const Case cases[] = {
        {"whole, step 2", EyeData(60, 600, 30), 0, 599, 300, 598},
        {"range 2000 to 6000 ms", WithRange(EyeData(60, 600, 30), 2000, 6000), 120, 360, 121, 360},
        // The sample shown at each end, as the status bar names it: at 50 Hz 30 ms shows sample 1.
        {"range ends are the samples shown there", WithRange(EyeData(50, 600, 25), 10, 30), 0, 1, 1, 0},
        {"range ends within samples", WithRange(EyeData(60, 600, 30), 1010, 1990), 60, 119, 30, 118},
        // 180 samples last 3000 ms; the moment 3000 would show a sample 180 there is not.
        {"range reaching the end stops at the last sample", WithRange(EyeData(60, 180, 24), 0, 3000), 0, 179, 72,
         178},
        {"range past the data stops at the last sample", WithRange(EyeData(60, 600, 30), 9000, 12000), 540, 599, 30,
         598},
        {"one sample", EyeData(60, 1, 30), 0, 0, 1, 0},
        {"no sample", EyeData(60, 0, 30), 0, -1, 0, 0},
        // 10 s of 60 Hz data at 25 fps lasts 10 s: 250 frames, not 300 of a step rounded to 2.
        {"fractional step keeps the duration", EyeData(60, 600, 25), 0, 599, 250, 598},
        // A third of a sample per frame shows each sample about three times: k / 3 up to 49.5.
        {"step below a half repeats samples and ends", EyeData(10, 50, 30), 0, 49, 149, 49},
        {"step of exactly a half", EyeData(15, 7, 30), 0, 6, 14, 6},
    };
    for (const Case& c : cases) {
        const TExportPlan plan(c.input);
        EXPECT_EQ(plan.First(), c.first) << c.what;
        EXPECT_EQ(plan.Last(), c.last) << c.what;
        const std::vector<int> indexes = Indexes(plan);
        ASSERT_EQ(indexes.size(), c.frames) << c.what;
        if (!indexes.empty()) {
            EXPECT_EQ(indexes.back(), c.lastIndex) << c.what;
        }
    }
}

TEST(ExportPlanTest, EyeIndexIsTheExactPositionRounded)
{
    struct Case
    {
        const char* what;
        TExportPlan::TInput input;
        std::vector<int> first;
    };
    const Case cases[] = {
        {"whole step 2 as ever", EyeData(60, 1000, 30), {0, 2, 4, 6, 8}},
        {"50 per second at 30: 1.67", EyeData(50, 1000, 30), {0, 2, 3, 5, 7}},
        {"72 per second at 30: 2.4", EyeData(72, 1000, 30), {0, 2, 5, 7, 10}},
        // 2.5, 7.5, 12.5 go to the even neighbour.
        {"halves go to the even index", EyeData(75, 1000, 30), {0, 2, 5, 8, 10, 12}},
        {"1.5", EyeData(45, 1000, 30), {0, 2, 3, 4, 6}},
        {"250 at 60: 4.17", EyeData(250, 1000, 60), {0, 4, 8, 12, 17}},
        // 6 x 25 / 60 is exactly 2.5 and rounds to 2, not up by a floating error.
        {"25 at 60 repeats samples", EyeData(25, 1000, 60), {0, 0, 1, 1, 2, 2, 2, 3, 3, 4}},
        // First 1 (23 ms at 45 per second): 1, 2.5, 4, 5.5, 7 round as whole positions.
        {"an odd first rounds the position, not the offset",
         WithRange(EyeData(45, 1000, 30), 23, 1000),
         {1, 2, 4, 6, 7}},
    };
    for (const Case& c : cases) {
        const std::vector<int> indexes = Indexes(TExportPlan(c.input));
        ASSERT_GE(indexes.size(), c.first.size()) << c.what;
        EXPECT_EQ(std::vector<int>(indexes.begin(), indexes.begin() + c.first.size()), c.first) << c.what;
    }
}

TEST(ExportPlanTest, GazeAndVideoStayTogetherOverALongExport)
{
    // An hour of 60 Hz data over a 25 fps video, exported at 30 fps: every sixth
    // frame lands exactly on a whole second of both.
    const TExportPlan plan(WithVideo(EyeData(60, 216000, 30), 25, 0));
    const std::vector<TFrame> frames = plan.Frames();
    ASSERT_EQ(frames.size(), 108000u);
    for (size_t k = 0; k < frames.size(); k += 6) {
        ASSERT_EQ(frames[k].Index, int(2 * k)) << k;
        ASSERT_EQ(frames[k].VideoFrame, int(k * 5 / 6)) << k;
    }
    EXPECT_EQ(frames.back().VideoFrame, 89999);
    // A 29.97 fps video is 107,892 frames into the hour, not 108,000: counted as
    // 30 fps it would run 3.6 s ahead of the eye data.
    const std::vector<TFrame> ntsc =
        TExportPlan(WithVideoRate(EyeData(60, 216001, 30), TRationalRate(30000, 1001), 0)).Frames();
    ASSERT_EQ(ntsc.size(), 108001u);
    EXPECT_EQ(ntsc.back().Index, 216000);
    EXPECT_EQ(ntsc.back().VideoFrame, 107892);
}

TEST(ExportPlanTest, FileDeclaresExactlyTheFrameRate)
{
    for (int frameRate : {30, 25, 16, 60, 1, 48}) {
        const TExportPlan plan(EyeData(60, 10, frameRate));
        EXPECT_EQ(plan.Rate(), unsigned(frameRate));
        EXPECT_EQ(plan.Scale(), 1u);
    }
}

TEST(ExportPlanTest, VideoFollowsItsOwnStep)
{
    struct Case
    {
        const char* what;
        TExportPlan::TInput input;
        std::vector<int> frames;
    };
    const Case cases[] = {
        {"no video", EyeData(60, 600, 30), {-1, -1, -1, -1}},
        {"25 fps video at 30: 0.833 per frame, truncated",
         WithVideo(EyeData(60, 600, 30), 25, 0),
         {0, 0, 1, 2, 3, 4, 5, 5, 6, 7}},
        {"video starting 1 s after the eye data", WithVideo(EyeData(50, 600, 25), 25, 1000), {-25, -24, -23}},
        {"range export starts at the range",
         WithVideo(WithRange(EyeData(60, 600, 30), 2000, 6000), 25, 0),
         {50, 50, 51, 52}},
        {"range start before the video truncates toward zero",
         WithVideo(WithRange(EyeData(60, 600, 30), 990, 6000), 25, 1000),
         {0, 0, 1, 2}},
        {"a whole 30 fps video at 30", WithVideo(EyeData(60, 600, 30), 30, 0), {0, 1, 2, 3}},
        // Frame 3 of a 29.97 fps video starts at 100.1 ms, after the fourth output frame.
        {"30000/1001 video by its exact rate",
         WithVideoRate(EyeData(60, 600, 30), TRationalRate(30000, 1001), 0),
         {0, 1, 2, 2, 4, 5, 5}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(VideoFrames(TExportPlan(c.input), c.frames.size()), c.frames) << c.what;
    // The 25th output frame of the late video is its frame 0.
    const std::vector<TFrame> late = TExportPlan(WithVideo(EyeData(50, 600, 25), 25, 1000)).Frames();
    EXPECT_EQ(late[24].VideoFrame, -1);
    EXPECT_EQ(late[25].VideoFrame, 0);
}

TEST(ExportPlanTest, AviExtensionIsAppendedOnlyWhenMissing)
{
    struct Case
    {
        const char* typed;
        const char* written;
    };
    const Case cases[] = {
        {"clip", "clip.avi"},
        {"clip.avi", "clip.avi"},
        {"clip.AVI", "clip.AVI"},
        {"clip.avi.old", "clip.avi.old"},
        {"/tmp/my.avis/clip", "/tmp/my.avis/clip"},
        {"clip.mp4", "clip.mp4.avi"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TExportPlan::AviFileName(c.typed), c.written) << c.typed;
}

TEST(ExportPlanTest, MP4AndMatroskaNamesAreWrittenAsTyped)
{
    const std::pair<const char*, const char*> cases[] = {
        {"clip.mp4", "clip.mp4"},
        {"clip.MKV", "clip.MKV"},
        {"clip.Mp4", "clip.Mp4"},
        {"clip.mkv.old", "clip.mkv.old.avi"},
        {"clip.mp4.avi", "clip.mp4.avi"},
        {"clipmp4", "clipmp4.avi"},
        {"clip", "clip.avi"},
    };
    for (const auto& [typed, written] : cases)
        EXPECT_EQ(TExportPlan::OutputFileName(typed), written) << typed;
}

TEST(ExportPlanTest, StampShowsTheSamplesTimeAsTheStatusBarDoes)
{
    struct Case
    {
        int fps;
        int index;
        const char* text;
    };
    const Case cases[] = {
        {60, 0, "0:00:00.00  Sample 0"},       {60, 1, "0:00:00.02  Sample 1"}, // 16.7 ms
        {60, 3747, "0:01:02.45  Sample 3747"}, {50, 186172, "1:02:03.44  Sample 186172"},
        {200, 5, "0:00:00.02  Sample 5"}, // 25 ms, half to even
        {0, 5, "0:00:00.00  Sample 5"},   // no rate, no time
    };
    for (const Case& c : cases) {
        const TExportPlan plan(EyeData(c.fps, 10, 30));
        EXPECT_EQ(TTimecodeStamp::Text(plan.SampleTime(c.index), c.index), c.text) << c.fps << " " << c.index;
    }
}

} // namespace
