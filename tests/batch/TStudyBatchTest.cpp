// A study in one command: the analyses each row of the list names, the
// summary of them all, and a run that goes on from where another stopped.
#include "player/TCommandLineHeatMap.h"
#include "tests/batch/BatchCommandTest.h"
#include "tests/support/FileChecks.h"
#include "tests/support/StudyScripts.h"

#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QProcess>

#include <gtest/gtest.h>

namespace {

class StudyBatchTest : public BatchCommandTest
{
protected:
    void SetUp() override
    {
        BatchCommandTest::SetUp();
        StudyScripts::Quality().Save(FStudy.Path("gaze.eyd").toStdString(), 500);
        StudyScripts::Events().Save(FStudy.Path("events.eyd").toStdString(), 500);
        QImage scene(64, 48, QImage::Format_RGB32);
        scene.fill(Qt::darkGray);
        ASSERT_TRUE(scene.save(FStudy.Path("scene.png")));
        ASSERT_TRUE(QDir(FStudy.Path("")).mkpath("out"));
    }

    // What `vistrel-eyd` writes to standard output for these arguments.
    static QByteArray Verb(const QStringList& arguments)
    {
        QProcess process;
        process.start(VISTREL_EYD, arguments);
        EXPECT_TRUE(process.waitForFinished(60000));
        EXPECT_EQ(process.exitCode(), 0) << process.readAllStandardError().toStdString();
        return process.readAllStandardOutput();
    }

    QByteArray HeatMap(const QString& recording) const
    {
        const TCapturedStream out;
        const TCapturedStream err;
        const QString file = FStudy.Path("single.png");
        EXPECT_EQ(TCommandLineHeatMap::Run({"--heatmap", file, recording, "--picture", FStudy.Path("scene.png"),
                                            "--player-size", "64x48"},
                                           FSettingsPath, out.File(), err.File()),
                  0)
            << qPrintable(err.Text());
        return FileContents(file);
    }

    QString List() const
    {
        return FStudy.List("recording,name,fixations_csv,events_csv,quality_csv,heatmap,picture,player_size\n"
                           "gaze.eyd,,out/gaze-f.csv,out/gaze-e.csv,out/gaze-q.csv,out/gaze.png,scene.png,64x48\n"
                           "events.eyd,Eve,out/eve-f.csv,out/eve-e.csv,out/eve-q.csv,out/eve.png,scene.png,64x48\n");
    }

};

// Each table is what the verb of vistrel-eyd writes for the recording as the
// list names it, and the heat map what vistrel --heatmap draws.
TEST_F(StudyBatchTest, AnalysisColumnsWriteWhatTheVerbsWrite)
{
    const TRun run = Run({"--export-batch", List(), "-j", "2"});
    ASSERT_EQ(run.ExitCode, 0) << qPrintable(run.Err);
    QStringList rows = run.Out.mid(0, 2);
    rows.sort();
    const auto wrote = [this](const QString& row, const QString& stem) {
        return QString("Row %1 ok: wrote %2-f.csv, %2-e.csv, %2-q.csv and %2.png")
            .arg(row, FStudy.Path("out/" + stem));
    };
    EXPECT_EQ(rows, (QStringList{wrote("1", "gaze"), wrote("2", "eve")}));
    EXPECT_EQ(run.Out.value(2), "2 of 2 exports done, 0 failed.");
    for (const auto& [recording, stem] : {std::pair{"gaze.eyd", "gaze"}, std::pair{"events.eyd", "eve"}}) {
        SCOPED_TRACE(recording);
        const QString file = FStudy.Path(recording);
        const QString out = FStudy.Path("out/") + stem;
        EXPECT_EQ(FileContents(out + "-f.csv"), Verb({"fixations", file}));
        EXPECT_EQ(FileContents(out + "-e.csv"), Verb({"events", file}));
        EXPECT_EQ(FileContents(out + "-q.csv"), Verb({"quality", file}));
        EXPECT_EQ(FileContents(out + ".png"), HeatMap(file));
    }
    // Not empty by chance: the saccade of the second recording is there.
    EXPECT_TRUE(FileContents(FStudy.Path("out/eve-e.csv")).contains("saccade,120.000,124.000,4.000"));
    EXPECT_TRUE(PartFilesIn(FStudy.Path("out")).isEmpty());
}

// A line per recording in the list's order: its quality as the quality
// table gives it, then the time in fixations, their median, the saccades and
// their mean amplitude, all worked out by hand.
TEST_F(StudyBatchTest, SummaryHasALinePerRecordingInTheListsOrder)
{
    const QString summary = FStudy.Path("summary.csv");
    const TRun run = Run({"--export-batch", List(), "--summary", summary, "-j", "2"});
    ASSERT_EQ(run.ExitCode, 0) << qPrintable(run.Err);
    EXPECT_EQ(run.Out.last(), "Wrote the summary of 2 recordings to " + summary);
    // The first: fixations of 120 and 100 ms, no saccade across the blink.
    // The second: 182 of 212 samples valid; 59 steps of 6 or 4 units in each
    // of three fixations, sqrt(3 x 1544 / 177) = 5.116.
    EXPECT_EQ(FileContents(summary),
              "name,recording,samples,duration_ms,valid_percent,loss_percent,blinks,blink_ms,longest_gap_ms,"
              "precision_rms,fixations,mean_fixation_ms,fixation_ms,median_fixation_ms,saccades,"
              "mean_saccade_amplitude\n"
              "gaze," + FStudy.Path("gaze.eyd").toUtf8() +
                  ",210,420.000,52.38,47.62,1,60.000,80.000,5.117,2,110.000,220.000,110.000,0,\n"
                  "Eve," + FStudy.Path("events.eyd").toUtf8() +
                  ",212,424.000,85.85,14.15,1,60.000,60.000,5.116,3,120.000,360.000,120.000,1,150.05\n");

    // A list that serves only the summary names no outputs; without a summary
    // such a row has nothing to do.
    const QString names = FStudy.WriteBytes("names.csv", "recording,name\nevents.eyd,Eve\n");
    const TRun measured = Run({"--export-batch", names, "--summary", summary});
    EXPECT_EQ(measured.ExitCode, 0) << qPrintable(measured.Err);
    EXPECT_EQ(measured.Out.first(), "Row 1 ok: measured");
    EXPECT_EQ(FileContents(summary).count('\n'), 2);
    const TRun idle = Run({"--export-batch", names});
    EXPECT_EQ(idle.ExitCode, 2);
    EXPECT_EQ(idle.Err, "Error: " + names +
                            " line 2 names no file to write; give it output, fixations_csv, events_csv, quality_csv, "
                            "heatmap or aoi_metrics.\n");
}

TEST_F(StudyBatchTest, OutputsThatCannotBeWrittenAreRefused)
{
    const QString list = List();
    const QByteArray recording = FileContents(FStudy.Path("gaze.eyd"));
    struct TCase
    {
        QString summary;
        QString error;
    };
    const TCase cases[] = {
        {FStudy.Path("gaze.eyd"), "Error: --summary: " + FStudy.Path("gaze.eyd") + " is read by line 2.\n"},
        {FStudy.Path("out/eve-q.csv"),
         "Error: --summary: " + FStudy.Path("out/eve-q.csv") + " is written by line 3 already.\n"},
        {list, "Error: --summary: " + list + " is the list itself.\n"},
    };
    for (const TCase& c : cases) {
        const TRun run = Run({"--export-batch", list, "--summary", c.summary});
        EXPECT_EQ(run.ExitCode, 2);
        EXPECT_EQ(run.Err, c.error);
        EXPECT_TRUE(run.Out.isEmpty());
    }
    EXPECT_EQ(FileContents(FStudy.Path("gaze.eyd")), recording);
    EXPECT_FALSE(QFileInfo::exists(FStudy.Path("out/gaze-f.csv")));

    // A table whose name is a folder fails its row alone.
    ASSERT_TRUE(QDir(FStudy.Path("")).mkpath("out/folder.csv"));
    const QString folder = FStudy.WriteBytes("folder.csv", "recording,events_csv\ngaze.eyd,out/folder.csv\n"
                                                           "events.eyd,out/eve-e.csv\n");
    const TRun run = Run({"--export-batch", folder, "-j", "1"});
    EXPECT_EQ(run.ExitCode, 1);
    EXPECT_EQ(run.Out, (QStringList{"Row 1 failed: Cannot write " + FStudy.Path("out/folder.csv") +
                                        ": it is a folder; name the CSV file to write.",
                                    "Row 2 ok: wrote " + FStudy.Path("out/eve-e.csv"), "1 of 2 exports done, 1 failed."}));
}

// Areas given in pixels of the player picture, here the eye data's own size.
// The second recording: fixations of 120 ms at (103, 102) from 0 ms, at
// (253, 102) from 124 ms and, after a blink, from 304 ms, of 424 ms in all; the
// first: a fixation of 100 ms at (303, 202) from 240 ms, of 420 ms in all.
TEST_F(StudyBatchTest, AreaMeasuresGoToTheirTableAndToTheSummary)
{
    FStudy.WriteBytes("areas.json",
                      R"({"version": 1, "aois": [
                           {"name": "left, top", "shape": "rectangle", "keyframes": [{"time_ms": 0, "points": [[90, 90], [110, 110]]}]},
                           {"name": "right", "shape": "ellipse", "keyframes": [{"time_ms": 0, "points": [[240, 90], [266, 114]]}]}]})");
    // The first recording's areas lie beside it, as the window saves them.
    FStudy.WriteBytes("gaze.aois.json",
                      R"({"version": 1, "aois": [
                           {"name": "right", "shape": "rectangle", "keyframes": [{"time_ms": 0, "points": [[290, 190], [310, 210]]}]}]})");
    const QString list = FStudy.List("recording,aois,aoi_metrics,player_size\n"
                                     "events.eyd,areas.json,out/eve-aoi.csv,260x240\n"
                                     "gaze.eyd,,,260x240\n");
    const QString summary = FStudy.Path("summary.csv");
    const TRun run = Run({"--export-batch", list, "--summary", summary, "-j", "1"});
    ASSERT_EQ(run.ExitCode, 0) << qPrintable(run.Err);
    // The visit of the right area goes on over the blink, from 124 to 424 ms;
    // 60 valid samples of 2 ms lie in each fixation.
    EXPECT_EQ(FileContents(FStudy.Path("out/eve-aoi.csv")),
              "aoi,entry_ms,first_fixation_ms,dwell_ms,dwell_percent,fixations,visits,mean_visit_ms,samples_ms\n"
              "\"left, top\",0.000,120.000,120.000,28.302,1,1,120.000,120.000\n"
              "right,124.000,120.000,240.000,56.604,2,1,300.000,240.000\n");
    // The areas of every row, in the order first met; a row without one of
    // them leaves its cells empty.
    const QByteArray quality = "samples,duration_ms,valid_percent,loss_percent,blinks,blink_ms,longest_gap_ms,"
                               "precision_rms,fixations,mean_fixation_ms,fixation_ms,median_fixation_ms,saccades,"
                               "mean_saccade_amplitude";
    QByteArray areaColumns;
    for (const QByteArray area : {"\"left, top:", "right:"}) {
        for (const QByteArray measure : {"entry_ms", "first_fixation_ms", "dwell_ms", "dwell_percent", "fixations",
                                         "visits", "mean_visit_ms", "samples_ms"})
            areaColumns += ',' + area + measure + (area.startsWith('"') ? "\"" : "");
    }
    EXPECT_EQ(FileContents(summary),
              "name,recording," + quality + areaColumns + "\n" +
                  "events," + FStudy.Path("events.eyd").toUtf8() +
                  ",212,424.000,85.85,14.15,1,60.000,60.000,5.116,3,120.000,360.000,120.000,1,150.05"
                  ",0.000,120.000,120.000,28.302,1,1,120.000,120.000,124.000,120.000,240.000,56.604,2,1,300.000,"
                  "240.000\n"
                  "gaze," + FStudy.Path("gaze.eyd").toUtf8() +
                  ",210,420.000,52.38,47.62,1,60.000,80.000,5.117,2,110.000,220.000,110.000,0,"
                  ",,,,,,,,,240.000,100.000,100.000,23.810,1,1,100.000,100.000\n");

    // A table of areas asked for where there are none fails its row alone.
    const QString none = FStudy.WriteBytes("none.csv", "recording,aoi_metrics\nevents.eyd,out/none.csv\n");
    const TRun refused = Run({"--export-batch", none});
    EXPECT_EQ(refused.ExitCode, 1);
    EXPECT_EQ(refused.Out.value(0), "Row 1 failed: " + FStudy.Path("events.eyd") + " has no areas of interest for " +
                                        FStudy.Path("out/none.csv") + ": give the row an aois file, or save " +
                                        FStudy.Path("events.aois.json") + ".");
    EXPECT_FALSE(QFileInfo::exists(FStudy.Path("out/none.csv")));
}

// An output under its own name is a finished one: a later run with
// --skip-done leaves it as it is and writes only what is missing.
TEST_F(StudyBatchTest, SkipDoneWritesOnlyWhatIsMissing)
{
    const QString list = List();
    ASSERT_EQ(Run({"--export-batch", list}).ExitCode, 0);
    // Marked, so that a second writing would show.
    FStudy.WriteBytes("out/gaze-e.csv", "kept");
    ASSERT_TRUE(QFile::remove(FStudy.Path("out/gaze-q.csv")));
    const QByteArray quality = Verb({"quality", FStudy.Path("gaze.eyd")});

    const QString summary = FStudy.Path("summary.csv");
    const TRun run = Run({"--export-batch", list, "--skip-done", "--summary", summary, "-j", "1"});
    EXPECT_EQ(run.ExitCode, 0) << qPrintable(run.Err);
    EXPECT_EQ(run.Out, (QStringList{"Row 1 ok: wrote " + FStudy.Path("out/gaze-q.csv") + "; 3 done before",
                                    "Row 2 skipped: done before",
                                    "2 of 2 exports done (1 skipped as done before), 0 failed.",
                                    "Wrote the summary of 2 recordings to " + summary}));
    EXPECT_EQ(FileContents(FStudy.Path("out/gaze-e.csv")), "kept");
    EXPECT_EQ(FileContents(FStudy.Path("out/gaze-q.csv")), quality);
    // The summary measures the skipped rows too.
    EXPECT_EQ(FileContents(summary).count('\n'), 3);
}

} // namespace
