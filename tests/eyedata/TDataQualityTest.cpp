#include <cstdio>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "eyedata/TDataQuality.h"
#include "eyedata/TEyedatContainer.h"
#include "eyedata/TFixationDetector.h"
#include "eyedata/TInvalidRuns.h"
#include "eyedata/TQualityCsvWriter.h"
#include "tests/eyedata/EyedatFixtures.h"
#include "tests/support/StudyScripts.h"
#include "tests/support/TGazeScript.h"

namespace {

class TDataQualityTest : public testing::Test
{
protected:
    void Open(const TGazeScript& gaze, int rate)
    {
        gaze.Save(Dir.File("gaze.eyd"), rate);
        Container.Open(Dir.File("gaze.eyd"));
    }

    TDataQuality Measure() const
    {
        return TDataQuality::Measure(Container,
                                     TFixationDetector::Detect(Container, TFixationDetector::DefaultDispersion,
                                                               TFixationDetector::DefaultMinDuration),
                                     TInvalidRuns::Find(Container));
    }

    // The quality's line of the table, without its end.
    std::string Row(const std::string& name) const
    {
        const std::string line = WrittenText([&](std::FILE* out) { TQualityCsvWriter(out).Write(name, Measure()); });
        return line.substr(0, line.size() - 1);
    }

    TTempDir Dir;
    TEyedatContainer Container;
};

// A fixation of `samples` before, between and after invalid runs of these lengths.
TGazeScript FixationsAround(int samples, const std::vector<int>& runs)
{
    TGazeScript gaze;
    gaze.Fixate(100, 100, samples);
    for (const int run : runs)
        gaze.Blink(run).Fixate(100, 100, samples);
    return gaze;
}

// Fixate() walks the corners of a 6 x 4 box, so the steps within a fixation
// are 6, 4, 6, 4... units long, starting with 6.
TEST_F(TDataQualityTest, MeasuresEachColumnAsDefined)
{
    struct TCase
    {
        const char* name;
        int rate;
        TGazeScript gaze;
        const char* row;
    };
    const TCase cases[] = {
        // 210 samples of 2 ms; 100 invalid; the 60 ms between the fixations
        // are a blink, the 60 ms at the start and the 80 ms at the end are not.
        // Steps: 59 in the first fixation (30 of 6, 29 of 4), 49 in the second
        // (25 and 24): sqrt((1080 + 464 + 900 + 384) / 108) = 5.117.
        {"invalid runs at both ends and a blink between fixations", 500,
         StudyScripts::Quality(),
         "gaze.eyd,210,420.000,52.38,47.62,1,60.000,80.000,5.117,2,110.000"},
        // Runs of 48, 50, 500 and 502 ms: only the middle two are blinks.
        // Precision: sqrt(1284 / 49) = 5.119 in each fixation.
        {"blinks just under and just over the limits", 500, FixationsAround(50, {24, 25, 250, 251}),
         "gaze.eyd,800,1600.000,31.25,68.75,2,550.000,502.000,5.119,5,100.000"},
        // At 60 Hz, 3 samples make exactly 50 ms and 30 exactly 500 ms; 2 and
        // 31 fall outside. Six-sample fixations have steps 6, 4, 6, 4, 6:
        // sqrt(140 / 5) = 5.292.
        {"the limits hit exactly at 60 Hz", 60, FixationsAround(6, {2, 3, 30, 31}),
         "gaze.eyd,96,1600.000,31.25,68.75,2,550.000,516.667,5.292,5,100.000"},
        // One run from the first sample to the last: lost, not a blink.
        {"all invalid", 500, TGazeScript().Blink(100), "gaze.eyd,100,200.000,0.00,100.00,0,0.000,200.000,,0,"},
        {"all valid without a fixation", 500, TGazeScript().Jump(100),
         "gaze.eyd,100,200.000,100.00,0.00,0,0.000,0.000,,0,"},
        {"no samples", 500, TGazeScript(), "gaze.eyd,0,0.000,,,0,0.000,0.000,,0,"},
    };
    for (const TCase& c : cases) {
        Open(c.gaze, c.rate);
        EXPECT_EQ(Row("gaze.eyd"), c.row) << c.name;
    }
}

TEST_F(TDataQualityTest, FindsInvalidRunsAsIntervalsOfTime)
{
    struct TCase
    {
        const char* name;
        TGazeScript gaze;
        std::vector<std::pair<int, int>> runs; // first sample, one past the last
    };
    const TCase cases[] = {
        {"none", TGazeScript().Look(1, 1).Look(2, 2), {}},
        {"at both ends and between",
         TGazeScript().Blink(2).Look(1, 1).Blink(1).Look(1, 1).Look(1, 1).Blink(3),
         {{0, 2}, {3, 4}, {6, 9}}},
        {"all of it", TGazeScript().Blink(4), {{0, 4}}},
    };
    const double period = 1000.0 / 60;
    for (const TCase& c : cases) {
        Open(c.gaze, 60);
        std::vector<TInvalidRun> expected;
        for (const auto& [first, end] : c.runs)
            expected.push_back({first, end, first * period, end * period});
        EXPECT_EQ(TInvalidRuns::Find(Container), expected) << c.name;
    }
}

TEST_F(TDataQualityTest, WritesOneHeaderAndQuotesFileNamesThatNeedIt)
{
    Open(TGazeScript().Blink(100), 500);
    const TDataQuality quality = Measure();
    const std::string text = WrittenText([&](std::FILE* out) {
        TQualityCsvWriter writer(out);
        writer.WriteHeader();
        writer.Write("plain.eyd", quality);
        writer.Write("a, b.eyd", quality);
        writer.Write("say \"hi\".eyd", quality);
    });
    const std::string row = ",100,200.000,0.00,100.00,0,0.000,200.000,,0,\n";
    EXPECT_EQ(text, "recording,samples,duration_ms,valid_percent,loss_percent,blinks,blink_ms,longest_gap_ms,"
                    "precision_rms,fixations,mean_fixation_ms\n"
                    "plain.eyd" +
                        row + "\"a, b.eyd\"" + row + "\"say \"\"hi\"\".eyd\"" + row);
}

} // namespace
