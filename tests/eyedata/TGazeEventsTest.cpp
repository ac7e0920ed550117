/*
 * Checks the event list that TGazeEvents builds from a saved recording. The fixture saves a
 * scripted gaze, reopens it, detects fixations at the default dispersion and minimum duration,
 * finds the invalid runs, and passes all three to TGazeEvents::List. The first test compares the
 * CSV text of each case's events with exact lines. The second uses at least 30000 random samples
 * and checks that events keep time order, that fixation events start where the detected fixations
 * start, and that a saccade appears between exactly those fixation pairs whose gap is all valid.
 */
#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "eyedata/TEventCsvWriter.h"
#include "eyedata/TEyedatContainer.h"
#include "eyedata/TFixationDetector.h"
#include "eyedata/TGazeEvents.h"
#include "eyedata/TInvalidRuns.h"
#include "tests/eyedata/EyedatFixtures.h"
#include "tests/support/TGazeScript.h"

namespace {

class TGazeEventsTest : public testing::Test
{
protected:
    // Saves the script at `rate` samples per second to gaze.eyd in the temporary folder and
    // reopens it. It keeps the detected fixations in Fixations, so a test can match the events
    // against them.
    std::vector<TGazeEvent> List(const TGazeScript& gaze, int rate)
    {
        gaze.Save(Dir.File("gaze.eyd"), rate);
        Container.Open(Dir.File("gaze.eyd"));
        Fixations = TFixationDetector::Detect(Container, TFixationDetector::DefaultDispersion,
                                              TFixationDetector::DefaultMinDuration);
        return TGazeEvents::List(Container, Fixations, TInvalidRuns::Find(Container));
    }

    TTempDir Dir;
    TEyedatContainer Container;
    std::vector<TFixation> Fixations;
};

// Expected before any event, and alone when there are none, as in the all-invalid case.
const std::string Header = "type,start_ms,end_ms,duration_ms,x,y,end_x,end_y,amplitude,peak_velocity\n";

// Fixate() walks the corners of a 6 x 4 box from (x, y): 50 samples average
// (x + 3, y + 1.92), six average (x + 3, y + 1.33), and the last of an even
// count lies at (x + 6, y).
TEST_F(TGazeEventsTest, ListsFixationsSaccadesAndBlinksInTimeOrder)
{
    struct TCase
    {
        const char* name;
        int rate;
        TGazeScript gaze;
        std::string lines;
    };
    // peak_velocity is the longest step over one sample period: 40 units in 2 ms give 20000, 50
    // units in 1/60 s give 3000, and 50 units in 2 ms give 25000. At 500 Hz each sample is 2 ms,
    // so Blink(250) spans 500 ms and Blink(251) spans 502 ms. The three Jump(3) samples put the
    // blink's start at 6 ms.
    const TCase cases[] = {
        // The saccade leaves (106, 100) over 140, 180 and 200 and lands on
        // (220, 100): 114 units, its longest step 40 units in 2 ms. The blink
        // between the next two fixations leaves no saccade there.
        {"a saccade, then a blink in place of one", 500,
         TGazeScript()
             .Fixate(100, 100, 50)
             .Look(140, 100)
             .Look(180, 100)
             .Look(200, 100)
             .Fixate(220, 100, 50)
             .Blink(30)
             .Fixate(400, 300, 50),
         "fixation,0.000,100.000,100.000,103.00,101.92,,,,\n"
         "saccade,100.000,106.000,6.000,106.00,100.00,220.00,100.00,114.00,20000.0\n"
         "fixation,106.000,206.000,100.000,223.00,101.92,,,,\n"
         "blink,206.000,266.000,60.000,,,,,,\n"
         "fixation,266.000,366.000,100.000,403.00,301.92,,,,\n"},
        // From (106, 100) to (136, 140) within one period: 50 units.
        {"abutting fixations make a saccade of no time", 500, TGazeScript().Fixate(100, 100, 50).Fixate(136, 140, 50),
         "fixation,0.000,100.000,100.000,103.00,101.92,,,,\n"
         "saccade,100.000,100.000,0.000,106.00,100.00,136.00,140.00,50.00,25000.0\n"
         "fixation,100.000,200.000,100.000,139.00,141.92,,,,\n"},
        // Steps of 44 and 50 units at 60 per second.
        {"a saccade at 60 Hz", 60, TGazeScript().Fixate(100, 100, 6).Look(150, 100).Fixate(200, 100, 6),
         "fixation,0.000,100.000,100.000,103.00,101.33,,,,\n"
         "saccade,100.000,116.667,16.667,106.00,100.00,200.00,100.00,94.00,3000.0\n"
         "fixation,116.667,216.667,100.000,203.00,101.33,,,,\n"},
        // Runs of 60 ms at the start and 80 ms at the end, and one of 48 ms,
        // are no blinks, and the invalid samples leave no saccade.
        {"invalid runs that are no blinks", 500,
         TGazeScript().Blink(30).Fixate(100, 100, 50).Blink(24).Fixate(100, 100, 50).Blink(40),
         "fixation,60.000,160.000,100.000,103.00,101.92,,,,\n"
         "fixation,208.000,308.000,100.000,103.00,101.92,,,,\n"},
        {"a blink of 500 ms and none of 502 ms", 500, TGazeScript().Jump(3).Blink(250).Jump(3).Blink(251).Jump(3),
         "blink,6.000,506.000,500.000,,,,,,\n"},
        {"all invalid", 500, TGazeScript().Blink(100), ""},
    };
    // Each case goes through the fixture afresh, and its name is added to a failure so a mismatch
    // points at its case.
    for (const TCase& c : cases) {
        const std::vector<TGazeEvent> events = List(c.gaze, c.rate);
        EXPECT_EQ(WrittenText([&](std::FILE* out) { TEventCsvWriter(out).Write(events); }), Header + c.lines) << c.name;
    }
}

// Whether the samples first .. end - 1 are all valid.
bool AllValid(const std::vector<TGazeScript::TSample>& samples, int first, int end)
{
    // A sample counts as valid when its third item is non-zero. An empty range (first == end)
    // counts as all valid, because all_of is true on no elements; this is the case of abutting
    // fixations.
    return std::all_of(samples.begin() + first, samples.begin() + end, [](const auto& s) { return s[2] != 0; });
}

TEST_F(TGazeEventsTest, OnRandomGazeTheEventsFollowEachOtherAndSaccadesJoinEveryCleanPair)
{
    // The fixed seed makes the gaze, and so the counts checked below, the same on every run.
    std::mt19937 random(11);
    // Gives 0 .. n - 1. Every call below passes a positive n.
    const auto below = [&random](int n) { return int(random() % unsigned(n)); };
    TGazeScript gaze;
    int x = 500, y = 500;
    // Each round adds a cluster of up to 199 samples jittered within `spread`. One round in six
    // then adds a blink of up to 299 samples; the others call Blink(0). Up to 7 looks anywhere in
    // 0 .. 999 follow, and then the cluster moves to a new centre.
    while (gaze.Size() < 30000) {
        const int spread = 1 + below(14);
        for (int k = below(200); k > 0; --k)
            gaze.Look(x + below(spread), y + below(spread));
        gaze.Blink(below(6) == 0 ? below(300) : 0);
        for (int k = below(8); k > 0; --k)
            gaze.Look(below(1000), below(1000));
        x = below(1000);
        y = below(1000);
    }
    const std::vector<TGazeEvent> events = List(gaze, 500);

    size_t fixations = 0, saccades = 0;
    for (size_t k = 0; k < events.size(); ++k) {
        const TGazeEvent& e = events[k];
        ASSERT_LE(e.First, e.End);
        if (k > 0) {
            // Events may touch but never overlap or step back in time.
            ASSERT_LE(events[k - 1].End, e.First) << "events overlap or go back at " << k;
        }
        if (e.Type == TGazeEvent::TType::Fixation) {
            ASSERT_LT(fixations, Fixations.size());
            // Fixation events must match the detected fixations one for one, in order.
            EXPECT_EQ(e.First, Fixations[fixations++].First);
        }
        if (e.Type == TGazeEvent::TType::Saccade) {
            ++saccades;
            // A saccade never opens or closes the list, and it sits between two fixations.
            ASSERT_TRUE(k > 0 && k + 1 < events.size());
            EXPECT_EQ(events[k - 1].Type, TGazeEvent::TType::Fixation);
            EXPECT_EQ(events[k + 1].Type, TGazeEvent::TType::Fixation);
        }
    }
    EXPECT_EQ(fixations, Fixations.size());
    size_t clean = 0;
    // A pair counts when every sample strictly after the first fixation and before the second is
    // valid. Each such pair must yield one saccade.
    for (size_t k = 0; k + 1 < Fixations.size(); ++k)
        clean += AllValid(gaze.Samples(), Fixations[k].Last + 1, Fixations[k + 1].First);
    EXPECT_EQ(saccades, clean);
    // The bounds show that the random data produced both pairs joined by a saccade and pairs split
    // by invalid samples.
    EXPECT_GT(saccades, 50u);
    EXPECT_LT(saccades, Fixations.size() - 1) << "some pairs have a blink or a loss between them";
}

} // namespace
