/*
 * Checks the heat-map jobs from the outside. Each fixture test opens one recording over the
 * gradient picture. It composes a heat map and compares the result's pixels with a freshly drawn
 * gradient, along with its point count and sigma. The run tests drive the single and group jobs
 * through a reporter that can cancel at a chosen step. They check the steps reported, that a
 * stopped run keeps the earlier output file and that no temporary file remains. The caption test
 * checks the text THeatMapCaption assembles for single, group and difference maps.
 */
#include "core/THeatMapJob.h"
#include "core/TCalibration.h"
#include "core/TGroupHeatMapJob.h"
#include "core/THeatMap.h"
#include "core/THeatMapCaption.h"
#include "core/THeatMapPainter.h"
#include "core/TRecordingParameters.h"
#include "core/TRecordingSession.h"
#include "tests/heatmap/HeatMapFixtures.h"
#include "tests/support/FileChecks.h"

#include <QFile>
#include <QFileInfo>

#include <cstdlib>
#include <gtest/gtest.h>

namespace {
// Every test uses this size for the player and for the eye data, so gaze coordinates land on
// picture pixels unchanged unless a calibration is set.
constexpr QSize Player(320, 240);

// Fixture owning the temporary files, the settings and one session. Open must run before Compose,
// which reads FSession as Open left it.
class HeatMapJobTest : public ::testing::Test
{
protected:
    // Opens `samples` over the gradient picture, the eye data's space the player's own.
    void Open(const std::vector<TGaze>& samples)
    {
        TRecordingParameters recording;
        recording.EyedatFilename = FFixtures.Recording("gaze.eyd", samples);
        recording.BitmapChosen = true;
        recording.BitmapFilename = FFixtures.Picture("scene.png", Player);
        recording.EyedatSize = recording.PlayerSize = Player;
        // The parameters are set before both opens, which read the file names and sizes held here.
        FSession.SetParameters(recording);
        FSession.OpenEyedata();
        FSession.OpenBackground();
    }

    // The request is taken by value, so forcing Samples does not touch the caller's copy. Samples
    // true counts every valid sample; false counts fixations, as the fixation test below shows.
    THeatMapJob::TResult Compose(THeatMapJob::TRequest request = {}, bool samples = true)
    {
        request.Samples = samples;
        return THeatMapJob::Compose(FSession, FSettings, request);
    }

    // Where the heat map differs from the picture under it.
    static QRect Changed(const THeatMapJob::TResult& result)
    {
        // This is the same gradient Open wrote to scene.png. The loops cover only the player area,
        // so the colour bar the result adds on the right is never compared.
        const QImage background = HeatMapFixtures::Gradient(Player);
        // A QRect that starts empty and grows by |= into the bounding box of changed pixels. It
        // stays QRect() when nothing changed.
        QRect changed;
        for (int y = 0; y < Player.height(); ++y) {
            for (int x = 0; x < Player.width(); ++x) {
                if (result.Picture.pixel(x, y) != background.pixel(x, y))
                    changed |= QRect(x, y, 1, 1);
            }
        }
        return changed;
    }

    HeatMapFixtures FFixtures;
    TEnvironmentSettings FSettings;
    TRecordingSession FSession;
};
} // namespace

TEST_F(HeatMapJobTest, GazeRestingInOnePlaceIsHottestThereAndNowhereBeyondFourSigma)
{
    Open(Dwell(100, 80, 120));
    const THeatMapJob::TResult result = Compose();
    EXPECT_EQ(result.Points, 120);
    // With no sigma in the request, the job uses a thirtieth of the player width: 320 / 30 ≈ 10.67
    // px.
    EXPECT_DOUBLE_EQ(result.Sigma, Player.width() / 30.0);
    ASSERT_EQ(result.Picture.height(), Player.height());
    ASSERT_GT(result.Picture.width(), Player.width());
    const QImage background = HeatMapFixtures::Gradient(Player);
    // All gaze lies at this pixel, so it holds the map's maximum and shows the top shade, 255,
    // blended over the background.
    EXPECT_EQ(result.Picture.pixel(100, 80), Blended(background.pixel(100, 80), THeatMapPainter::Shade(255)));
    // Radius is ceil(4σ), as THeatMapTest checks: ceil(42.67) = 43 px here.
    const int radius = THeatMap(Player, result.Sigma).Radius();
    const QRect changed = Changed(result);
    EXPECT_EQ(changed.center(), QPoint(100, 80));
    // The spread is symmetric and clear of the edges, so the changed box is centred on the dwell
    // point and fits in its ±43 px square.
    EXPECT_TRUE(QRect(QPoint(100 - radius, 80 - radius), QPoint(100 + radius, 80 + radius)).contains(changed));
}

TEST_F(HeatMapJobTest, RangeCountsOnlyTheSamplesShownInIt)
{
    // One second at each place, 60 samples per second.
    Open(Then(Dwell(60, 60, 60), Dwell(260, 180, 60)));
    struct Case
    {
        bool selected;
        int start;
        int end;
        int points;
        bool first;
        bool second;
    };
    // The first dwell covers 0–1000 ms and the second 1000–2000 ms. Without SelectedRange, start
    // and end are ignored and all 120 samples count. The range 500–1500 takes the last half of the
    // first dwell and the first half of the second, 30 + 30 = 60, so both places change.
    const Case cases[] = {
        {false, 0, 0, 120, true, true},
        {true, 0, 1000, 60, true, false},
        {true, 1000, 2000, 60, false, true},
        {true, 500, 1500, 60, true, true},
    };
    const QImage background = HeatMapFixtures::Gradient(Player);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.start);
        THeatMapJob::TRequest request;
        request.SelectedRange = c.selected;
        request.RangeStart = c.start;
        request.RangeEnd = c.end;
        // At sigma 5 the cut is 20 px, far less than the distance between (60, 60) and (260, 180).
        // Each checked pixel therefore changes only through its own dwell.
        request.Sigma = 5.0;
        const THeatMapJob::TResult result = Compose(request);
        EXPECT_EQ(result.Points, c.points);
        EXPECT_EQ(result.Picture.pixel(60, 60) != background.pixel(60, 60), c.first);
        EXPECT_EQ(result.Picture.pixel(260, 180) != background.pixel(260, 180), c.second);
    }
}

TEST_F(HeatMapJobTest, SamplesWithoutAPupilDoNotCount)
{
    // Both dwells pass 0 as the fourth argument, giving samples without a pupil. No point counts,
    // and Changed returns an empty rectangle.
    Open(Then(Dwell(60, 60, 30, 0), Dwell(200, 100, 30, 0)));
    const THeatMapJob::TResult result = Compose();
    EXPECT_EQ(result.Points, 0);
    EXPECT_EQ(Changed(result), QRect());
}

TEST_F(HeatMapJobTest, CalibrationMovesTheMapAsItMovesTheTrail)
{
    Open(Dwell(100, 80, 60));
    // The eye data's space laid on half the picture, shifted right and up.
    FSession.SetCalibration({10, -5, Player.width() / 2, Player.height() / 2});
    THeatMapJob::TRequest request;
    // A small sigma keeps the spread clear of the top edge. Clipping there would move the changed
    // box's centre off the hottest pixel.
    request.Sigma = 2.0;
    const THeatMapJob::TResult result = Compose(request);
    // The 320×240 eye space is laid on a 160×120 rectangle at (10, −5), so (100, 80) goes to (100
    // / 2 + 10, 80 / 2 − 5) = (60, 35).
    const QPoint hottest(100 / 2 + 10, 80 / 2 - 5);
    EXPECT_EQ(Changed(result).center(), hottest);
}

TEST_F(HeatMapJobTest, FixationsWeighTheirDurationAtTheirPlaceAndSaccadesCountOnlyAsSamples)
{
    // Two seconds at one place, a sweep too fast to fixate, one second at another place.
    std::vector<TGaze> sweep;
    // Fifteen samples 10 px apart, x from 150 to 290 on row 40: a quarter second at 60 samples per
    // second.
    for (int k = 0; k < 15; ++k)
        sweep.push_back({uint32_t(150 + 10 * k), 40, 20});
    Open(Then(Then(Dwell(80, 120, 120), sweep), Dwell(250, 180, 60)));
    const QImage background = HeatMapFixtures::Gradient(Player);
    // The level of the colour map a pixel shows, the scale's middle taken as either of its two levels.
    const auto shows = [&background](const THeatMapJob::TResult& result, QPoint at, std::initializer_list<int> levels) {
        for (const int level : levels) {
            if (result.Picture.pixel(at) == Blended(background.pixel(at), THeatMapPainter::Shade(level)))
                return true;
        }
        return false;
    };
    THeatMapJob::TRequest request;
    request.Sigma = 6.0;

    const THeatMapJob::TResult fixations = Compose(request, false);
    // Only the two dwells become fixations. The first weighs its 2 s and the second its 1 s, so
    // the second shows about half the top level.
    EXPECT_EQ(fixations.Points, 2);
    EXPECT_TRUE(shows(fixations, {80, 120}, {255}));
    EXPECT_TRUE(shows(fixations, {250, 180}, {127, 128})) << "half as long, half as hot";
    // (220, 40) lies on the sweep (k = 7) and more than the 24 px cut from both dwells. It
    // therefore changes only when samples count.
    EXPECT_EQ(fixations.Picture.pixel(220, 40), background.pixel(220, 40));

    const THeatMapJob::TResult samples = Compose(request, true);
    // 120 + 15 + 60 samples, the sweep included.
    EXPECT_EQ(samples.Points, 195);
    EXPECT_NE(samples.Picture.pixel(220, 40), background.pixel(220, 40));

    // From 1.5 s: the last half second of the first fixation and the whole second one.
    request.SelectedRange = true;
    // The sweep ends at 2250 ms and the second dwell at 3250 ms. From 1500 ms the first fixation
    // keeps 500 ms against the second's 1000 ms, so the hottest place swaps.
    request.RangeStart = 1500;
    request.RangeEnd = 3250;
    const THeatMapJob::TResult part = Compose(request, false);
    EXPECT_EQ(part.Points, 2);
    EXPECT_TRUE(shows(part, {250, 180}, {255}));
    EXPECT_TRUE(shows(part, {80, 120}, {127, 128}));
}

namespace {
// Runs `job` over an earlier file at `output`, asking it to stop once it
// reports step `stopAt` (-1: never), and returns the steps it reported. A
// stopped job leaves the earlier file; none leaves a temporary file.
std::vector<QString> RunStoppingAt(TJob& job, int stopAt, const QString& output)
{
    // The file is written before the run so a stopped job can be checked against these exact
    // bytes.
    const QByteArray earlier = "an earlier map";
    {
        QFile file(output);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(earlier);
    }
    std::vector<QString> reported;
    // Each report is recorded as "done/total". Cancelling at done == stopAt stops the job after
    // that report, and a stopAt of −1 never matches.
    TJobReporter reporter([&](qint64 done, qint64 total) {
        reported.push_back(QString("%1/%2").arg(done).arg(total));
        if (done == stopAt)
            reporter.Cancel();
    });
    job.Run(reporter);
    // Only a stopped run must keep the earlier bytes; a finished run replaces them with the new
    // picture.
    if (stopAt >= 0) {
        EXPECT_EQ(FileContents(output), earlier);
    }
    // A temporary file must be gone from the output's folder whether or not the run was stopped.
    EXPECT_EQ(PartFilesIn(QFileInfo(output).path()), QStringList());
    return reported;
}
} // namespace

// The heat map as a job: three steps reported, and a stop before any of them
// leaves the earlier picture of that name and no temporary file.
TEST(HeatMapJobRunTest, ReportsItsStepsAndAStopLeavesTheEarlierPicture)
{
    HeatMapFixtures fixtures;
    THeatMapOptions options;
    options.Output = fixtures.Path("map.png");
    options.Recording.EyedatFilename = fixtures.Recording("gaze.eyd", Dwell(100, 80, 120));
    options.Recording.BitmapChosen = true;
    options.Recording.BitmapFilename = fixtures.Picture("scene.png", Player);
    options.Recording.EyedatSize = options.Recording.PlayerSize = Player;
    options.Samples = true;
    struct Case
    {
        int stopAt; // -1: never
        std::vector<QString> reported;
    };
    // Stopping at step 2 still records all three reports, yet the job counts as cancelled. The
    // cancel on the last report comes before the file is replaced.
    const Case cases[] = {
        {-1, {"0/3", "1/3", "2/3"}},
        {0, {"0/3"}},
        {1, {"0/3", "1/3"}},
        {2, {"0/3", "1/3", "2/3"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stopAt);
        THeatMapJob job(options, TEnvironmentSettings(), fixtures.SettingsPath());
        EXPECT_EQ(RunStoppingAt(job, c.stopAt, options.Output), c.reported);
        EXPECT_EQ(job.Result().Cancelled, c.stopAt >= 0);
        if (c.stopAt < 0) {
            EXPECT_EQ(job.Result().Points, 120);
            EXPECT_EQ(job.Result().FileName, options.Output);
            EXPECT_EQ(QImage(options.Output).size(), job.Result().Picture.size());
        }
    }
}

// A group's map as a job: a step for each participant and one to compose and
// write, whether the participants are read on one thread or ahead on two; a
// stop before any step leaves the earlier picture and no temporary file.
TEST(GroupHeatMapJobRunTest, ReportsAStepForEachParticipantAndAStopLeavesTheEarlierPicture)
{
    HeatMapFixtures fixtures;
    THeatMapOptions options;
    options.Output = fixtures.Path("group.png");
    options.Recording.EyedatSize = options.Recording.PlayerSize = Player;
    options.Samples = true;
    // Three participants with 120 samples each, at x = 60, 140 and 220. That makes 360 points in
    // all and four steps: one per participant plus one to compose and write.
    for (int k = 0; k < 3; ++k)
        options.AddRecording(fixtures.Recording(QString("p%1.eyd").arg(k), Dwell(60 + 80 * k, 100, 120)));
    struct Case
    {
        int stopAt; // -1: never
        int threads;
        std::vector<QString> reported;
    };
    // One and two threads must report the same steps in the same order, so the reading order does
    // not show in the reports.
    const Case cases[] = {
        {-1, 1, {"0/4", "1/4", "2/4", "3/4"}},
        {-1, 2, {"0/4", "1/4", "2/4", "3/4"}},
        {0, 2, {"0/4"}},
        {1, 2, {"0/4", "1/4"}},
        {2, 1, {"0/4", "1/4", "2/4"}},
        {3, 2, {"0/4", "1/4", "2/4", "3/4"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "stop at " << c.stopAt << ", threads " << c.threads);
        options.Jobs = c.threads;
        TGroupHeatMapJob job(options, TEnvironmentSettings(), fixtures.SettingsPath());
        EXPECT_EQ(RunStoppingAt(job, c.stopAt, options.Output), c.reported);
        EXPECT_EQ(job.Result().Cancelled, c.stopAt >= 0);
        if (c.stopAt < 0) {
            EXPECT_EQ(job.Result().Participants, 3);
            EXPECT_EQ(job.Result().Points, 360);
            EXPECT_EQ(job.Result().FileName, options.Output);
            // The in-memory picture is converted to the format the file loads in, because QImage
            // equality also compares formats.
            EXPECT_EQ(QImage(options.Output), job.Result().Picture.convertToFormat(QImage(options.Output).format()));
        }
    }
}

TEST(HeatMapCaptionTest, SaysWhoseGazeHowWeighedTheSpreadTheRangeAndTheScale)
{
    const auto caption = [](bool group, bool samples, bool range, bool pooled, bool difference) {
        THeatMapCaption c;
        // For groups the caption lists only file names, without their folders. The single case
        // passes the file name as it stands.
        c.Gaze = group ? THeatMapCaption::Participants(12, {"/data/study/a.csv", "b.eyd"}) : QString("gaze.eyd");
        if (group)
            c.Weighting = pooled ? "the participants' times pooled" : "each participant weighing the same";
        c.Samples = samples;
        c.Sigma = 21.333333;
        c.PlayerSize = {640, 480};
        c.SelectedRange = range;
        c.RangeStart = 2000;
        c.RangeEnd = 6000;
        c.Group = group;
        // The first flag is true only for a group with equal weights, which turns the scale text
        // from milliseconds to percent of a participant's gaze.
        c.Scale = THeatMapCaption::ScaleText(group && !pooled, difference);
        return c.Text();
    };
    // Sigma 21.333333 is shown with two decimals, joined to its unit and the player size by
    // non-breaking spaces.
    const QString sigma = "\u03C3\u00A0=\u00A021.33\u00A0px of the 640\u00D7480 player picture";
    EXPECT_EQ(caption(false, false, false, false, false),
              "gaze.eyd \u00B7 fixations, by duration \u00B7 " + sigma +
                  " \u00B7 whole recording \u00B7 scale in ms of gaze per px\u00B2");
    EXPECT_EQ(caption(true, true, true, false, false),
              "12 participants (a.csv, b.eyd) \u00B7 every valid sample, by duration, each participant weighing the "
              "same \u00B7 " +
                  sigma + " \u00B7 2000\u20136000 ms \u00B7 scale in % of a participant's gaze per px\u00B2");
    EXPECT_EQ(caption(true, false, false, true, true),
              "12 participants (a.csv, b.eyd) \u00B7 fixations, by duration, the participants' times pooled \u00B7 " +
                  sigma +
                  " \u00B7 whole recordings \u00B7 red where the first group looked more, blue where the second did, "
                  "scale in ms of gaze per px\u00B2");
    EXPECT_EQ(THeatMapCaption::Participants(1, {}), "1 participant");
    // A count of 1 takes the singular. Given four names for 40 participants, the list is left out
    // of the text.
    EXPECT_EQ(THeatMapCaption::Participants(40, {"a.csv", "b.csv", "c.csv", "d.csv"}), "40 participants");
}
