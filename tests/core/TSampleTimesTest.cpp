#include "core/TCalibrationRules.h"
#include "core/TExportPlan.h"
#include "core/TPlaybackClock.h"
#include "core/TPlaybackController.h"
#include "core/TTimeText.h"
#include "core/TTimecodeStamp.h"
#include "eyedata/TEyedatContainer.h"
#include "eyedata/TFixationDetector.h"
#include "eyedata/TRationalRate.h"
#include "tests/support/TEyedatWriter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>

namespace {

constexpr int EyeRates[] = {30, 50, 60, 120, 240, 250, 300, 500, 1000};
const TRationalRate VideoRates[] = {TRationalRate(25), TRationalRate(30), TRationalRate(30000, 1001),
                                    TRationalRate(24000, 1001)};

TEST(RationalRate, ItemAtATimeAndTheTimeOfAnItem)
{
    const TRationalRate sixty(60);
    // Sample 120 starts at exactly 2 s, sample 59 at 983.3 ms and so first shows at 984.
    const struct
    {
        int time, index;
    } at[] = {{0, 0}, {999, 59}, {1000, 60}, {2000, 120}, {3900, 234}, {4070, 244}, {-10, 0}, {-17, -1}};
    for (const auto& c : at)
        EXPECT_EQ(sixty.IndexAt(c.time), c.index) << c.time;
    EXPECT_EQ(sixty.StartTime(120), 2000);
    EXPECT_EQ(sixty.StartTime(59), 984);
    EXPECT_EQ(sixty.StartMs(120), 2000.0);
    EXPECT_DOUBLE_EQ(sixty.Period(), 1000.0 / 60);

    // 30000/1001 frames per second: frame 3 starts at 100.1 ms, frame 300 at 10010 ms.
    const TRationalRate ntsc(30000, 1001);
    EXPECT_EQ(ntsc.IndexAt(100), 2);
    EXPECT_EQ(ntsc.IndexAt(101), 3);
    EXPECT_EQ(ntsc.StartTime(300), 10010);
    EXPECT_EQ(ntsc, TRationalRate(60000, 2002));
    // A header rate up to 2^32 at the ends of the time axis neither overflows nor wraps.
    const TRationalRate fast(4294967295, 1);
    EXPECT_EQ(fast.IndexAt(INT32_MAX), INT32_MAX);
    EXPECT_EQ(fast.IndexAt(-1), -4294967);
    EXPECT_EQ(TRationalRate(90000, 4294967295).StartTime(INT32_MAX), INT64_C(102481911449025832));
    // No rate: nothing divides by zero.
    for (const TRationalRate& none : {TRationalRate(), TRationalRate(0), TRationalRate(-60), TRationalRate(60, 0)}) {
        EXPECT_FALSE(none.Valid());
        EXPECT_EQ(none.IndexAt(5000), 0);
        EXPECT_EQ(none.StartTime(7), 0);
        EXPECT_EQ(none.FirstFrom(5000), 0);
    }
}

TEST(RationalRate, FirstItemFromAMomentOn)
{
    const TRationalRate sixty(60);
    // 50.0 is sample 3's start; 50.000000000000007 is what 3 x (1000 / 60) gives.
    const struct
    {
        double time;
        int64_t index;
    } cases[] = {{0, 0}, {-5, 0}, {50, 3}, {3 * (1000.0 / 60), 3}, {50.1, 4}, {2000, 120}, {2000.5, 121}};
    for (const auto& c : cases)
        EXPECT_EQ(sixty.FirstFrom(c.time), c.index) << c.time;
}

// Gaze resting on a new spot every tenth of a second: a fixation starts at
// every tenth of a second's first sample.
void OpenRecording(TEyedatContainer& container, int fps, int count)
{
    TEyedatWriter writer = TEyedatWriter::ThreeItems(fps);
    std::vector<std::array<uint32_t, 3>> samples;
    const int block = fps / 10;
    // The record that closes the segment is no sample.
    for (int i = 0; i <= count; ++i) {
        const int spot = i / block;
        samples.push_back({uint32_t(100 + 200 * (spot % 2)), uint32_t(100 + 100 * (spot % 3)), 20});
    }
    writer.AddSegment(samples);
    container.OpenBytes("times.eyd", writer.Bytes());
}

// The largest export frame rate (at most 60) that a whole number of samples fills.
int ExportRateFor(int fps)
{
    for (int rate = 60;; --rate)
        if (fps % rate == 0)
            return rate;
}

// At every sample's start time the playback tick (status bar and picture), the
// calibration view, the export plan and its time stamp, the video frame of each
// of them and the fixations name the same sample and the same video frame.
TEST(SampleTimes, EveryViewAgreesAtEverySampleStart)
{
    constexpr int VideoOffset = 130;
    for (const int fps : EyeRates) {
        const int count = 3 * fps;
        TEyedatContainer eyedata;
        OpenRecording(eyedata, fps, count);
        const TRationalRate eye = eyedata.Rate();
        ASSERT_EQ(eyedata.Duration(), 3000);
        const std::vector<TFixation> fixations = TFixationDetector::Detect(eyedata, 20, 50);
        ASSERT_EQ(int(fixations.size()), 30) << fps;
        for (const TFixation& f : fixations) {
            const int shownFrom = int(std::ceil(f.StartMs));
            ASSERT_EQ(shownFrom, eye.StartTime(f.First)) << fps << " Hz, fixation " << f.Number;
            ASSERT_EQ(eye.IndexAt(shownFrom), f.First) << fps << " Hz, fixation " << f.Number;
        }

        for (const TRationalRate& video : VideoRates) {
            SCOPED_TRACE(testing::Message() << fps << " Hz over " << video.Numerator() << "/" << video.Denominator()
                                            << " fps");
            const int videoFrames = 200;
            TPlaybackController playback([] { return int64_t(0); });
            playback.Load({eyedata.Duration(), eye, count, true, 3000});
            TExportPlan::TInput input;
            input.EyeFPS = fps;
            input.Count = count;
            input.FrameRate = ExportRateFor(fps);
            input.AviEnabled = true;
            input.AviStart = VideoOffset;
            input.VideoRate = video;
            const TExportPlan whole(input);
            const std::vector<TExportPlan::TFrame> frames = whole.Frames();
            const int step = fps / input.FrameRate;
            ASSERT_EQ(int(frames.size()), count / step);

            for (int i = 0; i < count; ++i) {
                const int t = int(eye.StartTime(i));
                if (i > 0) {
                    ASSERT_EQ(eye.IndexAt(t - 1), i - 1) << "sample " << i << " first shows at " << t;
                }
                playback.SetCurrentTime(t);
                const TPlaybackController::TTick tick = playback.Tick();
                ASSERT_EQ(tick.SampleIndex, i) << t;
                ASSERT_EQ(TCalibrationRules::SampleIndexAt(t, eye, count, eyedata.Duration()), i) << t;
                const int videoFrame = TPlaybackClock::VideoFrameAt(t, VideoOffset, video, videoFrames);
                ASSERT_EQ(TCalibrationRules::VideoFrameAt(t, VideoOffset, video, videoFrames), videoFrame) << t;

                input.SelectedRange = true;
                input.RangeStart = t;
                input.RangeEnd = eyedata.Duration();
                const TExportPlan range(input);
                ASSERT_EQ(range.First(), i) << t;
                ASSERT_EQ(range.Frames().front().VideoFrame, videoFrame) << t;
                input.SelectedRange = false;
                ASSERT_EQ(range.SampleTime(i), t);
                ASSERT_EQ(TTimecodeStamp::Text(range.SampleTime(i), i),
                          TimeDigits(t) + QStringLiteral("  Sample %1").arg(i));
                if (i % step == 0) {
                    ASSERT_EQ(frames[size_t(i / step)], (TExportPlan::TFrame{i, videoFrame})) << t;
                }
            }
        }
    }
}

} // namespace
