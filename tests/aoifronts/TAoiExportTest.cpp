/*
 * Checks the command-line fronts with AOIs, each run in this process over the fixtures' recording
 * and picture. An export with --aois must change only pixels inside the areas' boxes. An AOI file
 * that cannot be read must stop the export with exit code 2 before any video is written. A batch
 * list naming areas and a table for each row must write the same tables, byte for byte, as
 * --aoi-metrics does for the same recording and range.
 */
#include "player/TCommandLineAoiMetrics.h"
#include "player/TCommandLineBatch.h"
#include "player/TCommandLineExport.h"
#include "tests/aoifronts/AoiFrontFixtures.h"
#include "tests/support/FileChecks.h"
#include "video/TAviReader.h"

#include <QFileInfo>

#include <gtest/gtest.h>

namespace {
class AoiExportTest : public ::testing::Test
{
protected:
    // Every export shares the recording's options and 5 frames a second, so two exports differ
    // only by the options in more.
    AoiFrontFixtures::TRun Export(const QString& output, const QStringList& more = {}) const
    {
        return FFixtures.Run(&TCommandLineExport::Run, QStringList{"--export", output} +
                                                           FFixtures.RecordingArguments() + QStringList{"--fps", "5"} +
                                                           more);
    }

    // Frames are converted to RGB32 so that pixels compare as QRgb values, both with qRgb colours
    // and between the two videos.
    static std::vector<QImage> Frames(const QString& video)
    {
        TAviReader reader;
        reader.Open(video);
        std::vector<QImage> frames;
        for (int k = 0; k < reader.FrameCount(); ++k)
            frames.push_back(reader.GetFrame(uint32_t(k)).convertToFormat(QImage::Format_RGB32));
        return frames;
    }

    AoiFrontFixtures FFixtures;
};
} // namespace

// The areas change the pixels inside their boxes, with their labels, and
// nothing else of the frame.
TEST_F(AoiExportTest, ExportDrawsTheAreasOverEachFrameAndNothingElse)
{
    const QString plain = FFixtures.Path("plain.avi");
    const QString drawn = FFixtures.Path("drawn.avi");
    ASSERT_EQ(Export(plain).ExitCode, 0);
    const AoiFrontFixtures::TRun run = Export(drawn, {"--aois", FFixtures.Aois()});
    ASSERT_EQ(run.ExitCode, 0) << run.Err.toStdString();
    const std::vector<QImage> without = Frames(plain);
    const std::vector<QImage> with = Frames(drawn);
    ASSERT_EQ(with.size(), without.size());
    ASSERT_FALSE(with.empty());
    // The two areas' boxes, 60-160 square and 340-470 by 250-350, grown by two pixels each way for
    // the width of the outlines. A QRect built from two points includes both corners.
    const QRect areas[] = {QRect(QPoint(58, 58), QPoint(162, 162)), QRect(QPoint(338, 248), QPoint(472, 352))};
    for (size_t k = 0; k < with.size(); ++k) {
        SCOPED_TRACE(k);
        int changedOutside = 0;
        int changedInside = 0;
        for (int y = 0; y < 480; ++y)
            for (int x = 0; x < 640; ++x) {
                const bool changed = with[k].pixel(x, y) != without[k].pixel(x, y);
                const bool inside = areas[0].contains(x, y) || areas[1].contains(x, y);
                (inside ? changedInside : changedOutside) += changed ? 1 : 0;
            }
        EXPECT_EQ(changedOutside, 0);
        EXPECT_GT(changedInside, 1000);
        // The outlines in the areas' colours, away from the trail and the labels.
        EXPECT_EQ(with[k].pixel(60, 150), qRgb(0xff, 0x88, 0x00));
        EXPECT_EQ(with[k].pixel(405, 350), qRgb(0x00, 0x80, 0xff));
    }
}

TEST_F(AoiExportTest, ExportRefusesAnAoiFileItCannotReadBeforeWriting)
{
    const QString video = FFixtures.Path("drawn.avi");
    const QString damaged = FFixtures.Write("damaged.json", "{");
    // A file that is missing and one cut short after its opening brace must fail alike.
    for (const QString& aois : {FFixtures.Path("none.json"), damaged}) {
        SCOPED_TRACE(aois.toStdString());
        const AoiFrontFixtures::TRun run = Export(video, {"--aois", aois});
        EXPECT_EQ(run.ExitCode, 2);
        EXPECT_TRUE(run.Err.startsWith("Error: Cannot read the AOI file " + aois + ": ")) << run.Err.toStdString();
        // No video exists afterwards, so the AOI file is read before the output is opened.
        EXPECT_FALSE(QFileInfo::exists(video));
    }
}

// A study's rows name their areas and tables; each table is the one the
// command line writes for that row.
TEST_F(AoiExportTest, BatchRowsWriteTheTablesOfTheirAreas)
{
    // The third row has no aois or aoi_metrics, so it writes only a video. The part row limits its
    // table to 200-900 ms.
    const QString list =
        FFixtures.Write("list.csv", "recording,output,picture,eyedat_size,player_size,fps,aois,aoi_metrics,range\n"
                                    "scene.eyd,whole.avi,scene.png,640x480,640x480,5,areas.aois.json,whole.csv,\n"
                                    "scene.eyd,part.avi,scene.png,640x480,640x480,5,areas.aois.json,part.csv,200-900\n"
                                    "scene.eyd,none.avi,scene.png,640x480,640x480,5,,,\n");
    const AoiFrontFixtures::TRun run = FFixtures.Run(&TCommandLineBatch::Run, {"--export-batch", list, "-j", "2"});
    ASSERT_EQ(run.ExitCode, 0) << run.Err.toStdString();
    for (const auto& [table, range] : {std::pair<QString, QStringList>("whole.csv", {}),
                                       std::pair<QString, QStringList>("part.csv", {"--range", "200-900"})}) {
        const QString alone = FFixtures.Path("alone-" + table);
        ASSERT_EQ(FFixtures
                      .Run(&TCommandLineAoiMetrics::Run, QStringList{"--aoi-metrics", alone} +
                                                             FFixtures.RecordingArguments() +
                                                             QStringList{"--aois", FFixtures.Aois()} + range)
                      .ExitCode,
                  0);
        EXPECT_EQ(AoiFrontFixtures::Read(FFixtures.Path(table)), AoiFrontFixtures::Read(alone)) << table.toStdString();
    }
    // The range changes the table, so the equality above does not compare two copies of one table.
    EXPECT_NE(AoiFrontFixtures::Read(FFixtures.Path("whole.csv")), AoiFrontFixtures::Read(FFixtures.Path("part.csv")));
    // PartFilesIn finds no part files left in the folder after the batch.
    EXPECT_EQ(PartFilesIn(FFixtures.Path("")), QStringList());
}
