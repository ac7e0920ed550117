#include "player/TExportPlan.h"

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

TExportPlan::TInput WithVideo(TExportPlan::TInput input, int videoFps, int aviStart)
{
    input.AviEnabled = true;
    input.VideoFPS = videoFps;
    input.VideoFrameRate = 1000.0 / videoFps;
    input.AviStart = aviStart;
    return input;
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
        {"range past the data keeps going", WithRange(EyeData(60, 600, 30), 9000, 12000), 540, 720, 91, 720},
        {"range ends round halves to even", WithRange(EyeData(50, 600, 25), 10, 30), 0, 2, 2, 2},
        {"one sample", EyeData(60, 1, 30), 0, 0, 1, 0},
        {"no sample", EyeData(60, 0, 30), 0, -1, 0, 0},
        {"step below a half still ends, one sample a frame", EyeData(10, 50, 30), 0, 49, 50, 49},
        {"step of exactly a half advances by one", EyeData(15, 7, 30), 0, 6, 7, 6},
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

TEST(ExportPlanTest, EyeStepIsRoundedAfreshAtEveryFrame)
{
    struct Case
    {
        const char* what;
        int fps, frameRate;
        std::vector<int> first;
    };
    const Case cases[] = {
        {"50 per second at 30: 1.67 rounds to 2", 50, 30, {0, 2, 4, 6, 8}},
        {"72 per second at 30: 2.4 moves by 2", 72, 30, {0, 2, 4, 6, 8}},
        // 2.5: 0+2.5 -> 2, 2+2.5 -> 4 (4.5 to even), 4+2.5 -> 6 (6.5 to even).
        {"halves go to the even index", 75, 30, {0, 2, 4, 6, 8}},
        {"1.5 from an even index moves by 2", 45, 30, {0, 2, 4, 6, 8}},
        {"60 at 25: 2.4", 60, 25, {0, 2, 4, 6, 8}},
        {"250 at 60: 4.17", 250, 60, {0, 4, 8, 12, 16}},
    };
    for (const Case& c : cases) {
        const std::vector<int> indexes = Indexes(TExportPlan(EyeData(c.fps, 1000, c.frameRate)));
        EXPECT_EQ(std::vector<int>(indexes.begin(), indexes.begin() + 5), c.first) << c.what;
    }
}

TEST(ExportPlanTest, ScaleIsTheRoundedFramePeriod)
{
    struct Case
    {
        int frameRate;
        unsigned scale;
    };
    for (const Case& c : {Case{30, 33}, Case{25, 40}, Case{16, 62}, Case{60, 17}, Case{1, 1000}, Case{48, 21}})
        EXPECT_EQ(TExportPlan(EyeData(60, 10, c.frameRate)).Scale(), c.scale) << c.frameRate;
    EXPECT_EQ(TExportPlan::Rate, 1000u);
}

TEST(ExportPlanTest, VideoFollowsItsOwnStepAccumulated)
{
    struct Case
    {
        const char* what;
        TExportPlan::TInput input;
        std::vector<int> frames;
    };
    const Case cases[] = {
        {"no video", EyeData(60, 600, 30), {-1, -1, -1, -1}},
        {"25 fps video at 30: 0.833 per frame, truncated", WithVideo(EyeData(60, 600, 30), 25, 0),
         {0, 0, 1, 2, 3, 4, 5, 5, 6, 7}},
        {"video starting 1 s after the eye data", WithVideo(EyeData(50, 600, 25), 25, 1000), {-25, -24, -23}},
        {"range export starts at the range", WithVideo(WithRange(EyeData(60, 600, 30), 2000, 6000), 25, 0),
         {50, 50, 51, 52}},
        {"range start before the video truncates toward zero",
         WithVideo(WithRange(EyeData(60, 600, 30), 990, 6000), 25, 1000), {0, 0, 1, 2}},
        {"30000/1001 video counts as 30", WithVideo(EyeData(60, 600, 30), 30, 0), {0, 1, 2, 3}},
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

} // namespace
