#include "core/TGroupSession.h"
#include "core/TRecordingSession.h"
#include "core/TSwarmColours.h"
#include "core/TSwarmComposer.h"
#include "eyedata/TEyedatContainer.h"
#include "tests/study/GroupFixtures.h"
#include "video/TAviReader.h"

#include <gtest/gtest.h>

#include <set>

namespace {

class GroupSessionTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        const TExportBatchList list = TExportBatchList::Read(FFiles.List);
        FGroup.Open(list.Rows(), FFiles.Scene, QSize(GroupFixtures::Width, GroupFixtures::Height));
    }

    const TGroupSession::TMember& Member(size_t index) const { return FGroup.Members()[index]; }

    // The picture of the group at `time`, over the frame the video shows then.
    QImage Composed(TSwarmComposer& composer, int time)
    {
        QImage picture(GroupFixtures::Width, GroupFixtures::Height, QImage::Format_RGB32);
        composer.Draw(picture, time, FGroup.VideoFrameAt(time));
        return picture;
    }

    GroupFixtures FFiles;
    TGroupSession FGroup;
};

TEST_F(GroupSessionTest, TheMembersAreTheRowsWithTheirNamesOffsetsAndColours)
{
    ASSERT_EQ(FGroup.Members().size(), 3u);
    EXPECT_EQ(Member(0).Name, "Anna");
    EXPECT_EQ(Member(1).Name, "Ben");
    EXPECT_EQ(Member(2).Name, "carl");
    EXPECT_EQ(Member(1).VideoOffset, 500);
    EXPECT_EQ(Member(2).VideoOffset, -300);
    for (size_t i = 0; i < 3; ++i)
        EXPECT_EQ(Member(i).Colour, TSwarmColours::Of(int(i)));
    EXPECT_EQ(FGroup.Length(), GroupFixtures::SceneMs);
    EXPECT_EQ(FGroup.VideoFrameAt(1000), 25);
    EXPECT_EQ(FGroup.Files(), (QStringList{FFiles.Scene, FFiles.Path("anna.eyd"), FFiles.Path("ben.eyd"),
                                           FFiles.Path("carl.eyd")}));
    // Samples are taken at the player size from each row's own eye data size.
    EXPECT_EQ(Member(0).Session->Eyedata().GetHorzEyePos(150), 220);
}

// A participant shows the sample at the video's time plus the row's offset,
// and none before the first sample or after the last.
TEST_F(GroupSessionTest, EachParticipantShowsTheSampleAtTheVideosTimePlusItsOffset)
{
    struct TCase
    {
        size_t member;
        int time;
        int sample;
    };
    const TCase cases[] = {
        {0, 0, 0},    {0, 999, 99},   {0, 1000, 100}, {0, 2999, 299},  {0, 3000, -1},  {0, -1, -1},
        // 20 ms a sample, 500 ms ahead of the video.
        {1, -500, 0}, {1, -501, -1},  {1, 0, 25},     {1, 499, 49},    {1, 500, 50},   {1, 2499, 149},
        {1, 2500, -1},
        // 300 ms behind it: its first sample comes at 300 ms of the video.
        {2, 299, -1}, {2, 300, 0},    {2, 1300, 100}, {2, 2499, 219},  {2, 2500, -1},
    };
    for (const TCase& c : cases)
        EXPECT_EQ(FGroup.SampleIndexAt(Member(c.member), c.time), c.sample)
            << Member(c.member).Name.toStdString() << " at " << c.time;
}

// Each point of gaze sits where its participant looks, in that participant's
// colour; one without a valid sample then shows none.
TEST_F(GroupSessionTest, EachParticipantIsDrawnInItsColourWhereItLooks)
{
    TSwarmComposer composer(FGroup, TEnvironmentSettings(), 0);
    struct TCase
    {
        int time;
        std::optional<QPoint> anna, ben, carl;
    };
    const TCase cases[] = {
        {200, QPoint(100, 100), QPoint(100, 160), std::nullopt},
        {600, QPoint(100, 100), QPoint(220, 160), QPoint(280, 210)},
        {1200, QPoint(220, 100), QPoint(220, 160), QPoint(280, 210)},
        {1400, QPoint(220, 100), QPoint(220, 160), std::nullopt}, // carl blinks
        {2700, QPoint(220, 100), std::nullopt, std::nullopt},      // both have ended
    };
    const QPoint places[] = {{100, 100}, {220, 100}, {100, 160}, {220, 160}, {280, 210}};
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.time);
        const std::optional<QPoint> expected[] = {c.anna, c.ben, c.carl};
        const QImage picture = Composed(composer, c.time);
        std::set<std::pair<int, int>> drawn;
        for (size_t i = 0; i < 3; ++i) {
            EXPECT_EQ(composer.GazePoint(i, c.time), expected[i]) << i;
            if (!expected[i])
                continue;
            drawn.insert({expected[i]->x(), expected[i]->y()});
            EXPECT_EQ(picture.pixel(*expected[i]), Member(i).Colour.rgb()) << i;
            // The disc has the settings' point size and a dark rim.
            EXPECT_EQ(picture.pixel(*expected[i] + QPoint(3, 0)), Member(i).Colour.rgb()) << i;
            EXPECT_EQ(picture.pixel(*expected[i] + QPoint(-5, 0)), qRgb(0, 0, 0)) << i;
        }
        // Where nobody looks now the scene shows through.
        for (const QPoint& place : places) {
            if (!drawn.contains({place.x(), place.y()})) {
                EXPECT_LT(std::abs(qRed(picture.pixel(place)) - 128), 8) << place.x() << "," << place.y();
            }
        }
    }
}

// The trail follows the last milliseconds of valid samples and breaks where
// they are invalid.
TEST_F(GroupSessionTest, TrailsLeadToThePointOverTheirSpan)
{
    const QPoint between(160, 100); // on Anna's move at 1000 ms
    struct TCase
    {
        int trail;
        int time;
        bool shown;
    };
    for (const TCase& c : {TCase{300, 1100, true}, TCase{300, 1400, false}, TCase{0, 1100, false},
                           TCase{50, 1049, true}, TCase{50, 1051, false}}) {
        TSwarmComposer composer(FGroup, TEnvironmentSettings(), c.trail);
        EXPECT_EQ(Composed(composer, c.time).pixel(between) == Member(0).Colour.rgb(), c.shown)
            << c.trail << " ms at " << c.time;
    }
    // carl's blink samples lie at (0, 0): joined into his trail they would
    // draw a line from there to his point, through (140, 105).
    TSwarmComposer composer(FGroup, TEnvironmentSettings(), 300);
    const QImage afterBlink = Composed(composer, 1600);
    EXPECT_EQ(afterBlink.pixel(280, 210), Member(2).Colour.rgb());
    for (int x = 130; x <= 150; ++x)
        EXPECT_NE(afterBlink.pixel(x, 105), Member(2).Colour.rgb()) << x;
}

// Every name has its colour's swatch in the legend, which lies over the
// picture's top left corner, one line each; many names take more columns.
TEST_F(GroupSessionTest, TheLegendShowsEveryColourAtTheTopLeft)
{
    TSwarmComposer composer(FGroup, TEnvironmentSettings(), 0);
    const QImage& legend = composer.Legend();
    ASSERT_FALSE(legend.isNull());
    std::set<QRgb> colours;
    for (int y = 0; y < legend.height(); ++y)
        for (int x = 0; x < legend.width(); ++x)
            colours.insert(legend.pixel(x, y) | 0xff000000u);
    for (size_t i = 0; i < 3; ++i)
        EXPECT_TRUE(colours.contains(Member(i).Colour.rgb())) << i;
    // Light text on a dark veil.
    EXPECT_TRUE(std::any_of(colours.begin(), colours.end(), [](QRgb c) { return qGray(c) > 200; }));
    const QImage picture = Composed(composer, 0);
    const QPoint corner(TSwarmComposer::LegendMargin, TSwarmComposer::LegendMargin);
    EXPECT_LT(qRed(picture.pixel(corner)), 64);
    EXPECT_EQ(qRed(picture.pixel(0, 0)), qRed(picture.pixel(GroupFixtures::Width - 1, 0)));

    // Forty names in a picture of this height need more than one column.
    QString list = "recording,name,eyedat_size\n";
    for (int n = 0; n < 40; ++n)
        list += QString("anna.eyd,Participant %1,320x240\n").arg(n);
    TGroupSession many;
    many.Open(TExportBatchList::Parse(list, "many.csv", QDir(FFiles.Path(""))).Rows(), FFiles.Scene,
              QSize(GroupFixtures::Width, GroupFixtures::Height));
    const QImage tall = TSwarmComposer(many, TEnvironmentSettings(), 0).Legend();
    EXPECT_LE(tall.height(), GroupFixtures::Height - 2 * TSwarmComposer::LegendMargin);
    EXPECT_GT(tall.width(), 2 * legend.width());
}

TEST_F(GroupSessionTest, ARecordingThatCannotBeReadNamesItsRow)
{
    const TExportBatchList list = TExportBatchList::Parse("recording,name\nanna.eyd,\nlost.eyd,Lost\n", "list.csv",
                                                          QDir(FFiles.Path("")));
    TGroupSession group;
    try {
        group.Open(list.Rows(), FFiles.Scene, QSize(320, 240));
        ADD_FAILURE() << "opened";
    } catch (const std::runtime_error& e) {
        EXPECT_EQ(QString::fromUtf8(e.what()),
                  "Row 2 (Lost): Cannot open file " + FFiles.Path("lost.eyd") + ". No such file or directory.");
    }
}

// The colours stay apart beyond the twenty picked.
TEST(SwarmColoursTest, EveryParticipantHasAColourOfItsOwn)
{
    std::set<QRgb> colours;
    for (int i = 0; i < 200; ++i) {
        const QColor colour = TSwarmColours::Of(i);
        EXPECT_EQ(colour.alpha(), 255);
        colours.insert(colour.rgb());
    }
    EXPECT_EQ(colours.size(), 200u);
}

} // namespace
