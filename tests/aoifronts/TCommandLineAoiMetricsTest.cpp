/*
 * Checks the `--aoi-metrics` command of the player, run both as a separate program and in this
 * process through the fixtures' wrapper of `TCommandLineAoiMetrics::Run`. Each table it writes is
 * compared byte for byte with one built straight from `TAoiMeasures::Measure` and
 * `TAoiMeasureTable` on the same recording and AOI file. Mistakes in the command line or in the
 * AOI file must exit with 2. Refusals about the files to write or the range must exit with 1. In
 * every failing case the output is not created, earlier files stay as they were and no part files
 * are left.
 */
#include "player/TCommandLineAoiMetrics.h"
#include "tests/aoifronts/AoiFrontFixtures.h"
#include "tests/support/FileChecks.h"

#include <QFileInfo>
#include <QProcess>

#include <gtest/gtest.h>

namespace {
class CommandLineAoiMetricsTest : public ::testing::Test
{
protected:
    // Runs the command in this process and returns its exit code with the captured `Out` and `Err`
    // text.
    AoiFrontFixtures::TRun Metrics(const QStringList& arguments) const
    {
        return FFixtures.Run(&TCommandLineAoiMetrics::Run, arguments);
    }
    // Puts the output first, then the fixtures' recording options and `--aois`, so that `more`
    // always comes last and a case can add or clash with options.
    QStringList Arguments(const QString& output, const QStringList& more = {}) const
    {
        return QStringList{"--aoi-metrics", output} + FFixtures.RecordingArguments() +
               QStringList{"--aois", FFixtures.Aois()} + more;
    }

    AoiFrontFixtures FFixtures;
};

// The cells of one line of a CSV table without quoted cells.
QStringList CellsOf(const QByteArray& table, int line)
{
    return QString::fromUtf8(table).split('\n')[line].split(',');
}
} // namespace

TEST_F(CommandLineAoiMetricsTest, ProgramWritesTheTablesTheCoreMeasures)
{
    const QString output = FFixtures.Path("measures.csv");
    const QString transitions = FFixtures.Path("transitions.csv");
    QProcess program;
    // The 120 s wait leaves room for a slow start of the whole program; stderr is printed only if
    // the exit code is wrong.
    program.start(VISTREL_PLAYER, Arguments(output, {"--transitions", transitions}));
    ASSERT_TRUE(program.waitForFinished(120000));
    EXPECT_EQ(program.exitCode(), 0) << program.readAllStandardError().toStdString();
    EXPECT_EQ(QString::fromUtf8(program.readAllStandardOutput()),
              "Wrote the measures of 2 AOIs to " + output + " and " + transitions + "\n");

    // With no range or fixation options, the expected result uses the fixtures' default measuring.
    const TAoiMeasures::TResult expected = FFixtures.Measured(TAoiFile::Load(FFixtures.Aois()));
    const QByteArray table = AoiFrontFixtures::Read(output);
    EXPECT_EQ(table, TAoiMeasureTable::Csv(expected));
    EXPECT_EQ(AoiFrontFixtures::Read(transitions), TAoiMeasureTable::TransitionsCsv(expected));
    // By hand: the gaze rests on the left from the start and comes back after the right.
    EXPECT_EQ(CellsOf(table, 1).mid(0, 2), (QStringList{"left", "0.000"}));
    // Cells 5 and 6 count fixations and visits: left is entered twice, right once.
    EXPECT_EQ(CellsOf(table, 1).mid(5, 2), (QStringList{"2", "2"})); // fixations, visits
    EXPECT_EQ(CellsOf(table, 2)[0], "right");
    EXPECT_EQ(CellsOf(table, 2).mid(5, 2), (QStringList{"1", "1"}));
    // An empty list shows that both tables were finished and no temporary part file was left
    // beside them.
    EXPECT_EQ(PartFilesIn(FFixtures.Path("")), QStringList());
}

TEST_F(CommandLineAoiMetricsTest, TheRangeAndFixationLimitsReachTheMeasures)
{
    const QString output = FFixtures.Path("measures.csv");
    const AoiFrontFixtures::TRun run =
        Metrics(Arguments(output, {"--range", "500-1100", "--min-duration", "150", "--dispersion", "40"}));
    ASSERT_EQ(run.ExitCode, 0) << run.Err.toStdString();
    // The session is rebuilt by hand with the same limits, frame size and range, so the table
    // depends only on these options reaching the measures.
    TEnvironmentSettings settings;
    settings.FixationMinDuration = 150;
    settings.FixationDispersion = 40;
    TRecordingParameters recording;
    recording.EyedatFilename = FFixtures.Recording();
    recording.EyedatSize = recording.PlayerSize = QSize(640, 480);
    TRecordingSession session;
    session.SetParameters(recording);
    session.OpenEyedata();
    const TAoiMeasures::TResult expected = TAoiMeasures::Measure(
        TAoiFile::Load(FFixtures.Aois()), TAoiMeasures::Input(session, settings, std::pair(500.0, 1100.0)));
    EXPECT_EQ(AoiFrontFixtures::Read(output), TAoiMeasureTable::Csv(expected));
    // By hand: the right (430-830 ms) is cut to start at 500; the left after
    // it (860-1160 ms) to end at 1100; the first left's middle lies before the range.
    const QByteArray table = AoiFrontFixtures::Read(output);
    // Traced: left enters at 860, and 860 − 500 = 360; it is cut at 1100, and 1100 − 860 = 240.
    // Right: 500 − 500 = 0 and 830 − 500 = 330.
    EXPECT_EQ(CellsOf(table, 1).mid(0, 7), (QStringList{"left", "360.000", "240.000", "240.000", "40.000", "1", "1"}));
    EXPECT_EQ(CellsOf(table, 2).mid(0, 7), (QStringList{"right", "0.000", "330.000", "330.000", "55.000", "1", "1"}));
}

TEST_F(CommandLineAoiMetricsTest, MistakesOfTheCommandLineOrItsAoiFileExitWith2)
{
    const QString output = FFixtures.Path("measures.csv");
    const QString missing = FFixtures.Path("none.aois.json");
    const QString damaged = FFixtures.Write("damaged.aois.json", R"({"version": 1, "aois": [{"name": "x"}]})");
    const QString newer = FFixtures.Write("newer.aois.json", R"({"version": 2, "aois": []})");
    const QString notJson = FFixtures.Write("text.aois.json", "left 60 60 160 160");
    const QStringList noAois = QStringList{"--aoi-metrics", output} + FFixtures.RecordingArguments();
    struct TCase
    {
        QStringList Arguments;
        QString Error;
    };
    // An empty `Error` checks only the "Error: " opening, for cases whose exact wording is not
    // pinned down here.
    const TCase cases[] = {
        {noAois, "Error: --aoi-metrics needs --aois, the file of the areas of interest to measure.\n"},
        {noAois + QStringList{"--aois", missing},
         "Error: Cannot read the AOI file " + missing + ": No such file or directory.\n"},
        {noAois + QStringList{"--aois", damaged}, "Error: Cannot read the AOI file " + damaged +
                                                      ": AOI 1 (\"x\"): \"shape\" must be \"rectangle\", "
                                                      "\"ellipse\" or \"polygon\", not nothing.\n"},
        {noAois + QStringList{"--aois", newer},
         "Error: Cannot read the AOI file " + newer +
             ": it is in version 2 of the format, newer than this Vistrel reads (1).\n"},
        {noAois + QStringList{"--aois", notJson}, ""},
        {Arguments(output, {"--speed", "2"}), "Error: --speed does not go with --aoi-metrics.\n"},
        {Arguments(output, {"--min-duration", "0"}), ""},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Arguments.join(' ').toStdString());
        const AoiFrontFixtures::TRun run = Metrics(c.Arguments);
        // Every mistake exits with 2, ends with the help hint, prints nothing on stdout and never
        // creates the output.
        EXPECT_EQ(run.ExitCode, 2);
        EXPECT_TRUE(run.Err.startsWith(c.Error.isEmpty() ? "Error: " : c.Error)) << run.Err.toStdString();
        EXPECT_TRUE(run.Err.endsWith("Try 'vistrel --help' for more information.\n"));
        EXPECT_EQ(run.Out, "");
        EXPECT_FALSE(QFileInfo::exists(output));
    }
}

TEST_F(CommandLineAoiMetricsTest, RefusesToWriteOverWhatItReadsLeavingEveryFileAsItWas)
{
    const QString output = FFixtures.Path("measures.csv");
    const QByteArray earlier = "an earlier table\n";
    // The output already exists, so any write before a refusal would change these bytes.
    FFixtures.Write("measures.csv", earlier);
    const QByteArray aois = AoiFrontFixtures::Read(FFixtures.Aois());
    struct TCase
    {
        QStringList Arguments;
        QString Error;
    };
    // Each refusal here comes after the arguments are parsed: writing over an input, the same file
    // twice, a folder, or a range past the 0-1160 ms recording.
    const TCase cases[] = {
        {Arguments(FFixtures.Aois()),
         "Error: Cannot write " + FFixtures.Aois() + ": it is one of the files being read.\n"},
        {Arguments(output, {"--transitions", FFixtures.Recording()}),
         "Error: Cannot write " + FFixtures.Recording() + ": it is one of the files being read.\n"},
        {Arguments(output, {"--transitions", output}),
         "Error: Cannot write " + output + " twice: name another file for the transitions.\n"},
        {Arguments(FFixtures.Path("")),
         "Error: Cannot write " + FFixtures.Path("") + ": it is a folder; name the CSV file to write.\n"},
        {Arguments(output, {"--range", "900-5000"}),
         "Error: The range 900-5000 ms lies outside the recording, which spans 0-1160 ms.\n"},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Arguments.join(' ').toStdString());
        const AoiFrontFixtures::TRun run = Metrics(c.Arguments);
        EXPECT_EQ(run.ExitCode, 1);
        // Exit 1 prints the error alone, without the help hint that exit 2 adds.
        EXPECT_EQ(run.Err, c.Error);
        EXPECT_EQ(AoiFrontFixtures::Read(output), earlier);
        EXPECT_EQ(AoiFrontFixtures::Read(FFixtures.Aois()), aois);
        EXPECT_EQ(PartFilesIn(FFixtures.Path("")), QStringList());
    }
}

TEST_F(CommandLineAoiMetricsTest, UsageIsMadeFromTheDeclarations)
{
    const QString usage = TCommandLineAoiMetrics::Usage();
    // Each option must appear with its placeholder, so the usage text stays in step with the
    // declared options.
    for (const char* expected : {"--aoi-metrics OUT.csv", "--aois FILE", "--transitions OUT2.csv", "--range START-END",
                                 "--dispersion D", "--min-duration MS", "--picture"})
        EXPECT_TRUE(usage.contains(expected)) << expected << "\n" << usage.toStdString();
}
