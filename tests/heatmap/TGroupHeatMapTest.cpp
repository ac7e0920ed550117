#include "core/TGroupHeatMap.h"
#include "core/TDifferenceHeatMap.h"
#include "core/TFrameComposer.h"
#include "core/THeatMap.h"
#include "core/THeatMapGaze.h"
#include "core/THeatMapJob.h"
#include "core/THeatMapPainter.h"
#include "core/TRecordingParameters.h"
#include "core/TRecordingSession.h"
#include "eyedata/TEyedatContainer.h"
#include "tests/heatmap/HeatMapFixtures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>

namespace {
constexpr QSize Player(320, 240);
constexpr double Sigma = 6.0;
using TWeighting = TGroupHeatMap::TWeighting;

// Participants' recordings over one picture, the eye data's space the player's own.
class GroupHeatMapTest : public ::testing::Test
{
protected:
    // The participant's gaze added to a map of the group's size, not spread.
    std::unique_ptr<THeatMap> Participant(const std::vector<TGaze>& samples)
    {
        TRecordingParameters recording;
        recording.EyedatFilename = FFixtures.Recording(QStringLiteral("p%1.eyd").arg(++FCount), samples);
        recording.EyedatSize = recording.PlayerSize = Player;
        TRecordingSession session;
        session.SetParameters(recording);
        session.OpenEyedata();
        auto map = std::make_unique<THeatMap>(Player, Sigma);
        THeatMapGaze::AddRecording(*map, session, FSettings, false);
        return map;
    }

    HeatMapFixtures FFixtures;
    TEnvironmentSettings FSettings;
    int FCount = 0;
};

TEST_F(GroupHeatMapTest, TheGroupIsTheSumOfTheSingleMapsWeighedByTheRule)
{
    // At 60 samples per second: 3.5 s, 1 s and 0.5 s of gaze at different
    // places, the first partly at the picture's edge and partly far off it, and
    // one participant who never looked.
    std::vector<std::unique_ptr<THeatMap>> participants;
    participants.push_back(Participant(Then(Then(Dwell(60, 60, 120), Dwell(318, 100, 60)), Dwell(600, 100, 30))));
    participants.push_back(Participant(Dwell(200, 120, 60)));
    participants.push_back(Participant(Then(Dwell(70, 60, 15), Dwell(250, 200, 15))));
    participants.push_back(Participant(Dwell(100, 100, 60, 0)));
    ASSERT_DOUBLE_EQ(participants[0]->Total(), 3500.0);
    ASSERT_DOUBLE_EQ(participants[3]->Total(), 0.0);

    struct Case
    {
        TWeighting weighting;
        int counted;
    };
    for (const Case c : {Case{TWeighting::Pooled, 4}, Case{TWeighting::Equal, 3}}) {
        SCOPED_TRACE(c.weighting == TWeighting::Pooled ? "pooled" : "equal weights");
        TGroupHeatMap group(Player, Sigma, c.weighting);
        std::vector<double> expected(size_t(Player.width() * Player.height()));
        // A point's bell is cut where no point of its map lies within four
        // sigma; spread with the group's points, the corners of its square
        // that lie near another's point stay. Those hold e^-8 of its peak at most.
        const double middle = 1.0 / (std::sqrt(2.0 * M_PI) * Sigma);
        double corners = 0.0;
        for (const auto& participant : participants) {
            group.Add(*participant);
            THeatMap single = *participant;
            single.Spread();
            if (single.Total() == 0.0)
                continue;
            const double factor = c.weighting == TWeighting::Pooled ? 1.0 : 100.0 / single.Total() / c.counted;
            for (size_t i = 0; i < expected.size(); ++i)
                expected[i] += factor * single.Density()[i];
            corners += factor * single.Total() * middle * middle * std::exp(-8.0);
        }
        group.Spread();
        EXPECT_EQ(group.Participants(), c.counted);
        const double maximum = *std::max_element(expected.begin(), expected.end());
        const double tolerance = maximum * 1e-5 + corners;
        EXPECT_NEAR(group.Map().Maximum(), maximum, tolerance);
        int wrong = 0;
        for (size_t i = 0; i < expected.size(); ++i)
            wrong += std::abs(group.Map().Density()[i] - expected[i]) > tolerance;
        EXPECT_EQ(wrong, 0);
    }
}

TEST_F(GroupHeatMapTest, WithEqualWeightsLookingLongerDoesNotWeighMore)
{
    // Two seconds at one place against one second at another, far apart.
    const std::unique_ptr<THeatMap> longer = Participant(Dwell(80, 120, 120));
    const std::unique_ptr<THeatMap> shorter = Participant(Dwell(240, 120, 60));
    struct Case
    {
        TWeighting weighting;
        double ratio; // longer's peak against shorter's
        double peak;  // the longer one's
    };
    // One point's peak is its weight times the kernel's middle squared.
    const double middle = 1.0 / (2.0 * M_PI * Sigma * Sigma);
    for (const Case c : {Case{TWeighting::Pooled, 2.0, 2000.0 * middle}, Case{TWeighting::Equal, 1.0, 50.0 * middle}}) {
        TGroupHeatMap group(Player, Sigma, c.weighting);
        group.Add(*longer);
        group.Add(*shorter);
        group.Spread();
        EXPECT_NEAR(group.Map().Value(80, 120) / group.Map().Value(240, 120), c.ratio, 1e-4);
        EXPECT_NEAR(group.Map().Value(80, 120), c.peak, c.peak * 1e-3);
    }
    EXPECT_EQ(TGroupHeatMap::Unit(TWeighting::Equal), QStringLiteral("%/px\u00B2"));
    EXPECT_EQ(TGroupHeatMap::Unit(TWeighting::Pooled), QStringLiteral("ms/px\u00B2"));
}

TEST_F(GroupHeatMapTest, TheDifferenceIsAboveZeroWhereTheFirstGroupLookedMore)
{
    const auto group = [this](const std::vector<std::vector<TGaze>>& gazes) {
        auto map = std::make_unique<TGroupHeatMap>(Player, Sigma, TWeighting::Equal);
        for (const std::vector<TGaze>& gaze : gazes)
            map->Add(*Participant(gaze));
        map->Spread();
        return map;
    };
    // Both groups share (160, 40); A alone looked at (60, 120), B alone at (260, 120).
    const auto a = group({Then(Dwell(60, 120, 60), Dwell(160, 40, 60)), Then(Dwell(60, 120, 60), Dwell(160, 40, 60))});
    const auto b = group({Then(Dwell(260, 120, 60), Dwell(160, 40, 60))});

    const TDifferenceHeatMap difference(a->Map(), b->Map());
    EXPECT_GT(difference.Value(60, 120), 0.0f);
    EXPECT_LT(difference.Value(260, 120), 0.0f);
    EXPECT_NEAR(difference.Value(160, 40), 0.0f, difference.Extent() * 1e-5);
    EXPECT_EQ(difference.Value(160, 200), 0.0f) << "where neither looked";
    EXPECT_NEAR(difference.Extent(), a->Map().Value(60, 120), difference.Extent() * 1e-5);
    EXPECT_NEAR(difference.Value(60, 120), -difference.Value(260, 120), difference.Extent() * 1e-5);

    const TDifferenceHeatMap reversed(b->Map(), a->Map());
    for (size_t i = 0; i < difference.Values().size(); ++i)
        ASSERT_EQ(reversed.Values()[i], -difference.Values()[i]) << i;

    const TDifferenceHeatMap none(a->Map(), a->Map());
    EXPECT_EQ(none.Extent(), 0.0f);
    EXPECT_TRUE(std::all_of(none.Values().begin(), none.Values().end(), [](float v) { return v == 0.0f; }));
}

TEST_F(GroupHeatMapTest, MapsOfDifferentPicturesAreRefused)
{
    THeatMap small(QSize(100, 100), Sigma);
    THeatMap blurred(Player, 2 * Sigma);
    TGroupHeatMap group(Player, Sigma, TWeighting::Pooled);
    EXPECT_THROW(group.Add(small), std::logic_error);
    EXPECT_THROW(group.Add(blurred), std::logic_error);
    EXPECT_THROW(TDifferenceHeatMap(group.Map(), small), std::logic_error);
}

TEST_F(GroupHeatMapTest, OneParticipantsGazeLandsWhereTheSingleHeatMapPutsIt)
{
    // The window's heat map of one recording, with a calibration that shifts
    // and scales the gaze, over the gradient picture.
    TRecordingParameters recording;
    recording.EyedatFilename = FFixtures.Recording("one.eyd", Then(Dwell(40, 30, 90), Dwell(100, 90, 30)));
    recording.BitmapChosen = true;
    recording.BitmapFilename = FFixtures.Picture("scene.png", Player);
    recording.EyedatSize = QSize(160, 120);
    recording.PlayerSize = Player;
    TRecordingSession session;
    session.SetParameters(recording);
    session.OpenEyedata();
    session.OpenBackground();
    session.SetCalibration({10, 20, 280, 200});
    for (const bool samples : {false, true}) {
        THeatMapJob::TRequest request;
        request.Samples = samples;
        request.Sigma = Sigma;
        const QImage single = THeatMapJob::Compose(session, FSettings, request).Picture;

        TGroupHeatMap group(Player, Sigma, TWeighting::Pooled);
        THeatMap participant(Player, Sigma);
        THeatMapGaze::AddRecording(participant, session, FSettings, samples);
        group.Add(participant);
        group.Spread();
        QImage picture(Player, QImage::Format_RGB32);
        TFrameComposer().DrawBackground(picture, -1, session.CompositionInput(FSettings));
        THeatMapPainter::DrawOver(picture, group.Map());
        EXPECT_EQ(THeatMapPainter::WithColourBar(picture, group.Map()), single) << samples;
    }
}
} // namespace
