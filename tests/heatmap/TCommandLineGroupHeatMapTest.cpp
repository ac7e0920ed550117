/*
 * Runs the command-line heat map over groups of recordings in this process and checks its images
 * pixel by pixel against maps built directly from the core classes. The fixture writes three 60 Hz
 * recordings (one with a zero pupil throughout), a list naming them, and a gradient scene. Over
 * builds the common arguments, with eye data mapped one to one onto a 320x240 player, and Single
 * computes one recording's spread map as a reference. The tests cover equal-weight and pooled
 * sums, a pooled group of one, job counts, difference maps, a larger output size with a caption,
 * and refusals of bad input.
 */
#include "core/TDivergingColours.h"
#include "core/THeatMap.h"
#include "core/THeatMapGaze.h"
#include "core/THeatMapPainter.h"
#include "core/TRecordingSession.h"
#include "core/TSettingsFile.h"
#include "player/TCommandLineHeatMap.h"
#include "tests/heatmap/HeatMapFixtures.h"
#include "tests/support/FileChecks.h"

#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace {
constexpr QSize Player(320, 240);

// Participants who looked at one picture, the eye data's space the player's own.
class CommandLineGroupHeatMapTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // At 60 samples per second: 2 s and 1 s, 1 s and 0.5 s, and one who never looked.
        FFixtures.Recording("p1.eyd", Then(Dwell(60, 60, 120), Dwell(160, 120, 60)));
        FFixtures.Recording("p2.eyd", Then(Dwell(60, 60, 60), Dwell(250, 180, 30)));
        // A pupil of 0 makes every sample of p3 invalid. The third row quotes its recording to
        // show that quoted cells are read.
        FFixtures.Recording("p3.eyd", Dwell(200, 50, 60, 0));
        FList = FFixtures.Text("group.csv", {"name,recording,output", "one,p1.eyd,a.avi", "two,p2.eyd,b.avi",
                                             "three,\"p3.eyd\",c.avi"});
        FPicture = FFixtures.Picture("scene.png", Player);
    }

    // The arguments of a map over the picture.
    QStringList Over(const QString& output, const QStringList& more) const
    {
        // The eye-data and player sizes are equal, so one gaze unit is one picture pixel. `more`
        // is appended after the common arguments.
        return QStringList{"--heatmap", output, "--picture", FPicture, "--eyedat-size", "320x240", "--player-size",
                           "320x240"} +
               more;
    }

    // The single map of one recording, spread, at the default sigma.
    THeatMap Single(const QString& name) const
    {
        // Builds the reference map: opens the recording at the player's size, adds its gaze with
        // default environment settings and false as the last flag, then spreads it at DefaultSigma
        // of the width.
        TRecordingParameters recording;
        recording.EyedatFilename = FFixtures.Path(name);
        recording.EyedatSize = recording.PlayerSize = Player;
        TRecordingSession session;
        session.SetParameters(recording);
        session.OpenEyedata();
        THeatMap map(Player, THeatMap::DefaultSigma(Player.width()));
        THeatMapGaze::AddRecording(map, session, TEnvironmentSettings(), false);
        map.Spread();
        return map;
    }

    HeatMapFixtures FFixtures;
    QString FList;
    QString FPicture;
};

// How many pixels of the map in `written` show a level of the colour map
// other than the one `density` (scaled to its maximum) gives, one level
// either way aside; and how many show exactly that level.
std::pair<int, int> Mismatches(const QImage& written, const std::vector<double>& density)
{
    // Density scales linearly to levels, so the maximum gives 255 and half the maximum gives
    // int(127.5 + 0.5) = 128.
    const double maximum = *std::max_element(density.begin(), density.end());
    const QImage background = HeatMapFixtures::Gradient(Player);
    int wrong = 0;
    int exact = 0;
    for (int y = 0; y < Player.height(); ++y) {
        for (int x = 0; x < Player.width(); ++x) {
            const int level = int(density[size_t(y * Player.width() + x)] / maximum * 255.0 + 0.5);
            const QRgb pixel = written.pixel(x, y);
            const auto shows = [&](int l) {
                // Levels outside 0 .. 255 never match, so level - 1 at 0 and level + 1 at 255 are
                // simply not tried.
                return l >= 0 && l <= 255 && pixel == Blended(background.pixel(x, y), THeatMapPainter::Shade(l));
            };
            exact += shows(level);
            // A pixel is wrong only when it matches none of the level and its two neighbours,
            // which allows for rounding.
            wrong += !shows(level) && !shows(level - 1) && !shows(level + 1);
        }
    }
    return {wrong, exact};
}
} // namespace

TEST_F(CommandLineGroupHeatMapTest, TheGroupIsTheSumOfTheSingleMapsByEachRule)
{
    // Writes default settings, so every run reads known values.
    TSettingsFile(FFixtures.SettingsPath()).Write(TEnvironmentSettings(), TMrudList());
    const std::vector<THeatMap> singles{Single("p1.eyd"), Single("p2.eyd"), Single("p3.eyd")};
    // p1 has 120 + 60 samples at 1000/60 ms each, 3000 ms in all.
    ASSERT_DOUBLE_EQ(singles[0].Total(), 3000.0);
    struct Case
    {
        QStringList more;
        bool pooled;
        QString wrote;
    };
    const QString output = FFixtures.Path("group.png");
    // With equal weights p3 is left out and 2 participants are counted, while pooling counts 3.
    // The 4 fixations are two from each of p1 and p2.
    const Case cases[] = {
        {{"--list", FList}, false, "Wrote the group heat map of 2 participants (4 fixations, sigma 10.67 px) to "},
        {{FList, "--pooled"}, true, "Wrote the group heat map of 3 participants (4 fixations, sigma 10.67 px) to "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pooled);
        const HeatMapFixtures::TRun run = FFixtures.Run(Over(output, c.more));
        ASSERT_EQ(run.ExitCode, 0) << run.Err.toStdString();
        EXPECT_EQ(run.Out, c.wrote + output + "\n");
        EXPECT_EQ(run.Err, "Note: no valid gaze in the range of " + FFixtures.Path("p3.eyd") + "; " +
                               (c.pooled ? "they add nothing" : "with equal weights they are left out") + ".\n");
        std::vector<double> expected(size_t(Player.width() * Player.height()));
        for (const THeatMap& single : singles) {
            // Equal weights: each participant's share of its own time, in percent, averaged over the two who looked.
            const double factor = c.pooled ? 1.0 : single.Total() > 0 ? 100.0 / single.Total() / 2 : 0.0;
            for (size_t i = 0; i < expected.size(); ++i)
                expected[i] += factor * single.Density()[i];
        }
        const auto [wrong, exact] = Mismatches(QImage(output).convertToFormat(QImage::Format_RGB32), expected);
        EXPECT_EQ(wrong, 0);
        // More than 99 % of pixels must hit the predicted level exactly.
        EXPECT_GT(exact, Player.width() * Player.height() * 99 / 100);
    }
}

TEST_F(CommandLineGroupHeatMapTest, OneParticipantPooledIsTheSingleMapAndThreadsChangeNothing)
{
    const QString one = FFixtures.Text("one.csv", {"recording", FFixtures.Path("p1.eyd")});
    // The single map of p1 is drawn first, so the pooled group of p1 alone can be compared with it
    // pixel for pixel.
    ASSERT_EQ(FFixtures.Run(Over(FFixtures.Path("single.png"), {FFixtures.Path("p1.eyd")})).ExitCode, 0);
    const HeatMapFixtures::TRun group = FFixtures.Run(Over(FFixtures.Path("group.png"), {"--list", one, "--pooled"}));
    ASSERT_EQ(group.ExitCode, 0) << group.Err.toStdString();
    EXPECT_EQ(QImage(FFixtures.Path("group.png")), QImage(FFixtures.Path("single.png")));

    // The same list is run with one job and with three; the files must then agree byte for byte.
    for (const QString jobs : {"1", "3"})
        ASSERT_EQ(FFixtures.Run(Over(FFixtures.Path("j" + jobs + ".png"), {FList, "-j", jobs, "--samples"})).ExitCode,
                  0);
    EXPECT_EQ(FileContents(FFixtures.Path("j1.png")), FileContents(FFixtures.Path("j3.png")));
}

TEST_F(CommandLineGroupHeatMapTest, TheDifferenceIsRedWhereTheFirstGroupLookedMoreBlueWhereLessAndClearWhereEqual)
{
    // Both groups looked at the middle alike; the first alone at the left, the second alone at the right.
    const QPoint left(50, 120), middle(160, 120), right(270, 120);
    const auto both = [&](QPoint alone) {
        // One second at `alone`, then one second at the middle.
        return Then(Dwell(alone.x(), alone.y(), 60), Dwell(middle.x(), middle.y(), 60));
    };
    const QString a1 = FFixtures.Recording("a1.eyd", both(left));
    const QString a2 = FFixtures.Recording("a2.eyd", both(left));
    const QString b1 = FFixtures.Recording("b1.eyd", both(right));
    const QString first = FFixtures.Text("first.csv", {"recording", "a1.eyd", "a2.eyd"});
    const QString output = FFixtures.Path("difference.png");
    const QImage background = HeatMapFixtures::Gradient(Player);
    // The highest diverging level marks where the first group looked most, and level 0 where it
    // looked least. The middle holds an equal share in both groups, so its difference is zero.
    const int top = TDivergingColours::Levels - 1;
    // The second group as a list after --minus, or as recordings after it.
    const QString second = FFixtures.Text("second.csv", {"recording", "b1.eyd"});
    // A list minus a list, a list minus a recording, and recordings minus a list must all give the
    // same message and pixels.
    for (const QStringList& groups : {QStringList{"--list", first, "--minus", second},
                                      QStringList{first, "--minus", b1}, QStringList{a1, a2, "--minus", "--list", second}}) {
        SCOPED_TRACE(groups.join(' ').toStdString());
        const HeatMapFixtures::TRun run = FFixtures.Run(Over(output, groups));
        ASSERT_EQ(run.ExitCode, 0) << run.Err.toStdString();
        // 6 fixations: two in each of the three recordings.
        EXPECT_EQ(run.Out, "Wrote the difference heat map of 2 minus 1 participants (6 fixations, sigma 10.67 px) to " +
                               output + "\n");
        const QImage written = QImage(output).convertToFormat(QImage::Format_RGB32);
        EXPECT_EQ(written.pixel(left), Blended(background.pixel(left), THeatMapPainter::DifferenceShade(top)));
        EXPECT_EQ(written.pixel(right), Blended(background.pixel(right), THeatMapPainter::DifferenceShade(0)));
        EXPECT_EQ(written.pixel(middle), background.pixel(middle)) << "equal gaze leaves the picture alone";
        // The bar is centred on zero, labelled there, in percent of a participant's gaze.
        const QRect bar = THeatMapPainter::BarRect(Player);
        const QFont font = THeatMapPainter::ScaleFont(Player.height());
        // Looks for the 0 label right of the bar, within one font height of the bar's middle. It
        // looks for the unit label right of the picture and above the bar.
        const int zero = (bar.top() + bar.bottom()) / 2;
        EXPECT_TRUE(ShowsText(written, QRect(bar.right(), zero - font.pixelSize(), 200, 2 * font.pixelSize()), "0", font));
        EXPECT_TRUE(ShowsText(written, QRect(Player.width(), 0, 200, bar.top()), "%/px\u00B2", font));
    }
}

TEST_F(CommandLineGroupHeatMapTest, SizeDrawsTheSameMapSharperAndCaptionSaysWhatItShows)
{
    const QString output = FFixtures.Path("large.png");
    const HeatMapFixtures::TRun run =
        FFixtures.Run(Over(output, {FFixtures.Path("p1.eyd"), "--size", "640x480", "--caption", "--samples"}));
    ASSERT_EQ(run.ExitCode, 0) << run.Err.toStdString();
    const QImage written = QImage(output).convertToFormat(QImage::Format_RGB32);
    ASSERT_GT(written.width(), 640);
    ASSERT_GT(written.height(), 480) << "the caption's line";

    // The hottest place, two drawn pixels for each player pixel, over the picture scaled smoothly.
    const QImage background = QImage(FPicture)
                                  .convertToFormat(QImage::Format_ARGB32_Premultiplied)
                                  .scaled(640, 480, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                                  .convertToFormat(QImage::Format_RGB32);
    // p1's 2 s dwell at (60, 60) holds the maximum. Player pixel 60 covers drawn pixels 120 and
    // 121, with its centre at 121. The 1 s dwell at (160, 120) likewise centres at (321, 241).
    const QPoint hottest(121, 121);
    EXPECT_EQ(written.pixel(hottest), Blended(background.pixel(hottest), THeatMapPainter::Shade(255)));
    // Far from both dwells, so only the scene shows there.
    EXPECT_EQ(written.pixel(600, 20), background.pixel(600, 20));
    // Nothing farther than four sigma, at twice the player's pixels, from either place.
    const double cut = 2 * 4 * THeatMap::DefaultSigma(Player.width());
    int strayed = 0;
    for (int y = 0; y < 480; ++y) {
        for (int x = 0; x < 640; ++x) {
            const auto far = [&](QPoint at) { return std::hypot(x - at.x(), y - at.y()) > cut; };
            if (far({121, 121}) && far({321, 241}))
                strayed += written.pixel(x, y) != background.pixel(x, y);
        }
    }
    EXPECT_EQ(strayed, 0);

    // The font is scaled to the 480 px map height. The caption names the recording in the strip
    // below, and the legend gives the single map's unit right of the map.
    const QFont font = THeatMapPainter::ScaleFont(480);
    EXPECT_TRUE(ShowsText(written, QRect(0, 480, written.width(), written.height() - 480), "p1.eyd", font));
    EXPECT_TRUE(ShowsText(written, QRect(640, 0, written.width() - 640, 480), "ms/px\u00B2", font));
}

TEST_F(CommandLineGroupHeatMapTest, BadGroupsAreRefusedWithTheirReason)
{
    // No refusal may create this file.
    const QString out = FFixtures.Path("out.png");
    const QString p1 = FFixtures.Path("p1.eyd");
    const QString empty = FFixtures.Text("empty.csv", {});
    // A header followed by an empty line, so no data rows.
    const QString headerOnly = FFixtures.Text("header.csv", {"recording,output", ""});
    const QString noColumn = FFixtures.Text("nocolumn.csv", {"name,output", "one,a.avi"});
    const QString blank = FFixtures.Text("blank.csv", {"recording,name", "p1.eyd,one", ",two"});
    const QString ragged = FFixtures.Text("ragged.csv", {"recording,name", "p1.eyd"});
    const QString missing = FFixtures.Text("missing.csv", {"recording", "gone.eyd"});
    // 60 samples at 60 Hz span 0 .. 1000 ms, so the range 500 .. 1500 ms lies partly outside.
    const QString shorter = FFixtures.Recording("short.eyd", Dwell(100, 100, 60));
    struct Case
    {
        QStringList arguments;
        int exitCode;
        QString message;
    };
    // Exit code 2 marks a bad command line and appends the usage text after a blank line. Exit
    // code 1 marks data that cannot be read or used, and gives the message alone.
    const Case cases[] = {
        {{"--list", empty}, 2, "Error: " + empty + " line 1 should name the columns, such as recording,output.\n"},
        {{"--list", headerOnly}, 2, "Error: " + headerOnly + " has no rows under its header.\n"},
        {{noColumn}, 2, "Error: " + noColumn + " line 1, column recording is missing; it names the recordings of the list.\n"},
        {{"--list", blank}, 2, "Error: " + blank + " line 3, column recording needs a value.\n"},
        {{"--list", ragged}, 2, "Error: " + ragged + " line 2 has 1 cells, but the header names 2 columns.\n"},
        {{"--list", FFixtures.Path("none.csv")}, 2,
         "Error: Cannot open file " + FFixtures.Path("none.csv") + ". No such file or directory.\n"},
        {{p1, "--minus"}, 2, "Error: --minus needs the recordings or lists of the second group after it.\n"},
        {{"--minus", p1}, 2, "Error: Name the recordings of the first group before --minus.\n"},
        {{p1, "--minus", p1, "--minus", p1}, 2, "Error: Give --minus once.\n"},
        {{p1, "--size", "1000x1000"}, 2,
         "Error: --size 1000x1000 does not keep the proportions of the player size 320x240; give 1000x750.\n"},
        {{p1, "--size", "5000x3750"}, 2,
         "Error: --size expects WIDTHxHEIGHT with whole numbers from 1 to 4000, not '5000x3750'.\n"},
        {{FList, "-j", "0"}, 2, "Error: -j expects a whole number of jobs from 1 to 256, not '0'.\n"},
        {{p1, shorter, "--range", "500-1500"}, 1,
         "Error: The range 500-1500 ms lies outside the recording " + shorter + ", which spans 0-1000 ms.\n"},
        {{"--list", missing}, 1, "Error: Cannot open file " + FFixtures.Path("gone.eyd") + ". No such file or directory.\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments.join(' ').toStdString());
        const HeatMapFixtures::TRun run = FFixtures.Run(Over(out, c.arguments));
        EXPECT_EQ(run.ExitCode, c.exitCode);
        EXPECT_EQ(run.Err, c.exitCode == 2 ? c.message + "\n" + TCommandLineHeatMap::Usage() : c.message);
        EXPECT_FALSE(QFileInfo::exists(out));
    }
    // Never over what it reads: a recording of a list, the list itself.
    const QByteArray list = FileContents(FList);
    // p2 is read through the list and the list is read itself, so naming either as the output must
    // be refused with exit code 1.
    for (const QString& target : {FFixtures.Path("p2.eyd"), FList}) {
        const HeatMapFixtures::TRun run = FFixtures.Run(Over(target, {"--list", FList}));
        EXPECT_EQ(run.ExitCode, 1);
        EXPECT_EQ(run.Err, "Error: Cannot write " + target + ": it is one of the files being read.\n");
    }
    EXPECT_EQ(FileContents(FList), list);
    // No partial output files may be left in the folder after the refusals.
    EXPECT_EQ(PartFilesIn(FFixtures.Path("")), QStringList());
}
