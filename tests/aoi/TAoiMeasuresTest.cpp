#include "core/TAoiMeasures.h"
#include "core/TEnvironmentSettings.h"
#include "eyedata/TEyedatContainer.h"
#include "eyedata/TFixationDetector.h"
#include "tests/aoi/AoiFixtures.h"

#include <gtest/gtest.h>

namespace {
using S = TAoiShape;

// At 100 samples per second, so a sample is 10 ms. Fixations (default limits)
// F1 0-300 ms, F2 350-550, F3 600-800, a blink, F4 900-1100, F5 1150-1350;
// F1, F3 and F4 rest around (103, 102), F2 around (303, 202), F5 far off.
TGazeScript Study()
{
    TGazeScript gaze;
    gaze.Fixate(100, 100, 30).Jump(5).Fixate(300, 200, 20).Jump(5).Fixate(100, 100, 20).Blink(10);
    gaze.Fixate(100, 100, 20).Jump(5).Fixate(500, 400, 20);
    return gaze;
}

// "A" holds F1, F3 and F4; "O" holds "A" and so the same; F2's mean lies on
// the corner of "E", and one in four of its samples inside; nothing enters "N".
TAoiSet StudyAois()
{
    return SetOf({Static("A", Box(S::Rectangle, 90, 90, 110, 110)), Static("O", Box(S::Rectangle, 0, 0, 200, 200)),
                  Static("E", Box(S::Rectangle, 303, 202, 350, 250)), Static("N", Box(S::Rectangle, 600, 10, 630, 40))});
}

TAoiMeasure Row(const char* aoi, std::optional<double> entry, std::optional<double> first, double dwell,
                double percent, int fixations, int visits, double meanVisit, double samples)
{
    return {aoi, entry, first, dwell, percent, fixations, visits, meanVisit, samples};
}

void ExpectRow(const TAoiMeasure& actual, const TAoiMeasure& expected)
{
    EXPECT_EQ(actual.Aoi, expected.Aoi);
    EXPECT_EQ(actual.EntryMs.has_value(), expected.EntryMs.has_value()) << expected.Aoi.toStdString();
    if (actual.EntryMs && expected.EntryMs) {
        EXPECT_NEAR(*actual.EntryMs, *expected.EntryMs, 1e-9) << expected.Aoi.toStdString();
        EXPECT_NEAR(*actual.FirstFixationMs, *expected.FirstFixationMs, 1e-9) << expected.Aoi.toStdString();
    }
    EXPECT_NEAR(actual.DwellMs, expected.DwellMs, 1e-9) << expected.Aoi.toStdString();
    EXPECT_NEAR(actual.DwellPercent, expected.DwellPercent, 1e-9) << expected.Aoi.toStdString();
    EXPECT_EQ(actual.Fixations, expected.Fixations) << expected.Aoi.toStdString();
    EXPECT_EQ(actual.Visits, expected.Visits) << expected.Aoi.toStdString();
    EXPECT_NEAR(actual.MeanVisitMs, expected.MeanVisitMs, 1e-9) << expected.Aoi.toStdString();
    EXPECT_NEAR(actual.SamplesMs, expected.SamplesMs, 1e-9) << expected.Aoi.toStdString();
}

TAoiMeasures::TResult Measure(TAoiRecording& recording, const TAoiSet& set,
                              std::optional<std::pair<double, double>> range = std::nullopt)
{
    TAoiMeasures::TInput input = TAoiMeasures::Input(recording.Session(), TEnvironmentSettings());
    input.Range = range;
    return TAoiMeasures::Measure(set, input);
}

// The fixations as [start, end) in milliseconds.
std::vector<std::pair<double, double>> Spans(TAoiRecording& recording)
{
    std::vector<std::pair<double, double>> spans;
    for (const TFixation& f : recording.Session().Fixations(TEnvironmentSettings()))
        spans.push_back({f.StartMs, f.EndMs});
    return spans;
}

int Transitions(const TAoiMeasures::TResult& result, const QString& from, const QString& to)
{
    return result.Transitions[size_t(result.Names.indexOf(from))][size_t(result.Names.indexOf(to))];
}
} // namespace

TEST(AoiMeasures, StaticOverlappingAndEdgeAreasOverTheWholeRecording)
{
    TAoiRecording recording(Study(), 100);
    ASSERT_EQ(Spans(recording), (std::vector<std::pair<double, double>>{
                                    {0, 300}, {350, 550}, {600, 800}, {900, 1100}, {1150, 1350}}));
    const TAoiMeasures::TResult result = Measure(recording, StudyAois());
    ASSERT_EQ(result.Rows.size(), 4u);
    // A: visits F1 (300 ms) and F3 + F4 (600-1100 ms, over the blink); F2 ends the first.
    ExpectRow(result.Rows[0], Row("A", 0, 300, 700, 700 / 1350.0 * 100, 3, 2, (300 + 500) / 2.0, 700));
    ExpectRow(result.Rows[1], Row("O", 0, 300, 700, 700 / 1350.0 * 100, 3, 2, 400, 700));
    ExpectRow(result.Rows[2], Row("E", 350, 200, 200, 200 / 1350.0 * 100, 1, 1, 200, 50));
    ExpectRow(result.Rows[3], Row("N", std::nullopt, std::nullopt, 0, 0, 0, 0, 0, 0));

    EXPECT_EQ(result.Names, (QStringList{"A", "O", "E", "N", "(none)"}));
    // F1 {A, O} -> F2 {E} -> F3 {A, O} -> F4 {A, O} -> F5 {}.
    const std::vector<std::vector<int>> transitions = {
        {0, 1, 1, 0, 1}, // A
        {1, 0, 1, 0, 1}, // O
        {1, 1, 0, 0, 0}, // E
        {0, 0, 0, 0, 0}, // N
        {0, 0, 0, 0, 0}, // (none)
    };
    EXPECT_EQ(result.Transitions, transitions);
}

TEST(AoiMeasures, ARangeTakesTheFixationsWhoseMiddleItHoldsAndCutsThem)
{
    TAoiRecording recording(Study(), 100);
    const struct
    {
        std::pair<double, double> Range;
        TAoiMeasure A, E;
    } cases[] = {
        // F3 (middle 700) is cut to 650-800 and F4 (middle 1000) to 900-1050;
        // samples 65-104, the blink's 80-89 not valid.
        {{650, 1050},
         Row("A", 0, 150, 300, 75, 2, 1, 400, 300),
         Row("E", std::nullopt, std::nullopt, 0, 0, 0, 0, 0, 0)},
        // F2's middle (450) lies before the range: left out, though its last
        // 90 ms are inside, and two of its samples in "E" still count.
        {{460, 1050},
         Row("A", 140, 200, 350, 350 / 590.0 * 100, 2, 1, 450, 350),
         Row("E", std::nullopt, std::nullopt, 0, 0, 0, 0, 0, 20)},
        // F4's middle (1000) is the range's end, which is not in it.
        {{0, 1000},
         Row("A", 0, 300, 500, 50, 2, 2, 250, 600),
         Row("E", 350, 200, 200, 20, 1, 1, 200, 50)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.Range.first << "-" << c.Range.second);
        const TAoiMeasures::TResult result = Measure(recording, StudyAois(), c.Range);
        ExpectRow(result.Rows[0], c.A);
        ExpectRow(result.Rows[2], c.E);
    }
    const TAoiMeasures::TResult cut = Measure(recording, StudyAois(), std::pair{650.0, 1050.0});
    EXPECT_EQ(Transitions(cut, "A", "O"), 1); // F3 -> F4 only
    EXPECT_EQ(Transitions(cut, "A", "(none)"), 0);
    EXPECT_EQ(Transitions(cut, "E", "A"), 0);
}

TEST(AoiMeasures, TheSelectedRangeIsTheOneMeasured)
{
    TAoiRecording recording(Study(), 100);
    const TAoiMeasures::TInput input =
        TAoiMeasures::Input(recording.Session(), TEnvironmentSettings(), std::pair{650.0, 1050.0});
    ASSERT_TRUE(input.Range);
    EXPECT_EQ(*input.Range, (std::pair{650.0, 1050.0}));
    ExpectRow(TAoiMeasures::Measure(StudyAois(), input).Rows[0], Row("A", 0, 150, 300, 75, 2, 1, 400, 300));
    EXPECT_FALSE(TAoiMeasures::Input(recording.Session(), TEnvironmentSettings()).Range);
}

TEST(AoiMeasures, AMovingAreaIsAskedWhereItIsAtEachFixationsMiddle)
{
    // G1 0-200 ms around (103, 102), G2 250-450 around (203, 102), G3 500-700
    // and G4 750-950 around (303, 102).
    TGazeScript gaze;
    gaze.Fixate(100, 100, 20).Jump(5).Fixate(200, 100, 20).Jump(5).Fixate(300, 100, 20).Jump(5);
    gaze.Fixate(300, 100, 20);
    TAoiRecording recording(gaze, 100);
    ASSERT_EQ(Spans(recording).size(), 4u);
    // 120 x 20 moving 0.4 pixel per millisecond to the right from 100 ms to
    // 600 ms, over each fixation's samples while it lasts.
    const auto follower = [](bool hold) {
        return Moving(hold ? "follows, holding" : "follows",
                      {{100, Box(S::Rectangle, 43, 92, 163, 112)}, {600, Box(S::Rectangle, 243, 92, 363, 112)}}, hold);
    };
    // Over G2 from 300 ms to 400 ms only: its middle (350), not its start or end.
    const TAoi window = Moving("window", {{300, Box(S::Rectangle, 190, 90, 220, 115)},
                                          {400, Box(S::Rectangle, 190, 90, 220, 115)}});
    const TAoiMeasures::TResult result = Measure(recording, SetOf({follower(false), follower(true), window}));
    // Samples: G1's from 100 ms (10), G2's (20) and G3's up to 600 ms (11).
    ExpectRow(result.Rows[0], Row("follows", 0, 200, 600, 600 / 950.0 * 100, 3, 1, 700, 410));
    // Holding, before 100 ms and after 600 ms too: all samples of all four.
    ExpectRow(result.Rows[1], Row("follows, holding", 0, 200, 800, 800 / 950.0 * 100, 4, 1, 950, 800));
    // G2's samples from 300 ms to 400 ms.
    ExpectRow(result.Rows[2], Row("window", 250, 200, 200, 200 / 950.0 * 100, 1, 1, 200, 110));
    // G1 {both followers} -> G2 {both, window} -> G3 {both} -> G4 {holding}: each
    // area of one fixation to each other area of the next.
    EXPECT_EQ(Transitions(result, "follows", "window"), 1);
    EXPECT_EQ(Transitions(result, "window", "follows"), 1);
    EXPECT_EQ(Transitions(result, "follows", "follows, holding"), 3);
    EXPECT_EQ(Transitions(result, "follows, holding", "follows"), 2);
    EXPECT_EQ(Transitions(result, "follows", "(none)"), 0);
}

TEST(AoiMeasures, FixationsAndSamplesAreMappedAsTheTrailIs)
{
    // The eye data at half the player's size, the calibration 10 right and 20 down.
    TGazeScript gaze;
    gaze.Fixate(100, 100, 20);
    TAoiRecording recording(gaze, 100, {320, 240}, {640, 480});
    recording.Session().SetCalibration({10, 20, 640, 480});
    const std::vector<TFixation>& fixations = recording.Session().Fixations(TEnvironmentSettings());
    ASSERT_EQ(fixations.size(), 1u);
    EXPECT_EQ(TAoiMeasures::FixationPoint(fixations[0], {10, 20, 640, 480}, {320, 240}), QPointF(216, 224));
    // Samples at (210, 220), (222, 220), (222, 228) and (210, 228) in turn.
    const TAoiMeasures::TResult result =
        Measure(recording, SetOf({Static("on", Box(S::Rectangle, 216, 224, 230, 240)),
                                  Static("beside", Box(S::Rectangle, 216.5, 224, 230, 240))}));
    ExpectRow(result.Rows[0], Row("on", 0, 200, 200, 100, 1, 1, 200, 50));
    ExpectRow(result.Rows[1], Row("beside", std::nullopt, std::nullopt, 0, 0, 0, 0, 0, 50));
}

TEST(AoiMeasures, NoAreasGiveNoRowsAndConsecutiveFixationsOutsideAreNoTransition)
{
    TAoiRecording recording(Study(), 100);
    const TAoiMeasures::TResult result = Measure(recording, TAoiSet());
    EXPECT_TRUE(result.Rows.empty());
    EXPECT_EQ(result.Names, QStringList{"(none)"});
    EXPECT_EQ(result.Transitions, (std::vector<std::vector<int>>{{0}}));
    // An empty range: nothing in it, and no division by its length.
    const TAoiMeasures::TResult empty = Measure(recording, StudyAois(), std::pair{500.0, 500.0});
    ExpectRow(empty.Rows[0], Row("A", std::nullopt, std::nullopt, 0, 0, 0, 0, 0, 0));
}
