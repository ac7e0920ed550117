// vistrel-eyd and vistrel-demo, run as the user runs them.
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sys/wait.h>

#include <QImage>
#include <gtest/gtest.h>

#include "eyedata/TEyedatContainer.h"
#include "tests/eyedata/EyedatFixtures.h"
#include "tests/support/TEyedatWriter.h"
#include "tests/support/TGazeScript.h"
#include "video/TAviReader.h"

namespace {

struct TRun
{
    int status = -1;
    std::string out;
    std::string err;
};

std::string ReadText(const std::string& fileName)
{
    std::ifstream in(fileName, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Standard output goes to `output` when given, else it is kept in the run.
TRun RunProgram(const TTempDir& dir, const std::string& program, const std::string& arguments,
                const std::string& output = "")
{
    const std::string out = output.empty() ? dir.File("out.txt") : output;
    const std::string command = "'" + program + "' " + arguments + " >'" + out + "' 2>'" + dir.File("err.txt") + "'";
    TRun run;
    const int raw = std::system(command.c_str());
    run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    if (output.empty())
        run.out = ReadText(out);
    run.err = ReadText(dir.File("err.txt"));
    return run;
}

std::string Quoted(const std::string& path)
{
    return "'" + path + "'";
}

class EydProgram : public testing::Test
{
protected:
    void SetUp() override
    {
        TEyedatWriter writer = TEyedatWriter::ThreeItems(120);
        writer.AddSegment({{10, 20, 30}, {11, 21, 200}, {12, 22, 32}, {0, 0, 0}});
        writer.Directory[0] = {255, 0, 42};
        writer.Save(Dir.File("rec.eyd"));
    }
    TRun Eyd(const std::string& arguments) { return RunProgram(Dir, VISTREL_EYD, arguments); }

    TTempDir Dir;
};

TEST_F(EydProgram, InfoPrintsTheHeaderAndTheFigures)
{
    const TRun run = Eyd("info " + Quoted(Dir.File("rec.eyd")));
    ASSERT_EQ(run.status, 0) << run.err;
    for (const char* line :
         {"Version:     1.10\n", "Date:        December 15, 2026\n", "Time:        12:34:56, fraction 78\n",
          "System:      ETS\n", "Sample rate: 120 Hz\n", "PUPIL_DIAMETER BYTE (8 bits)\n",
          "entry   0: kind 255, data offset 888, start sample 0, extra 42\n",
          "entry   1: kind 253, end of the recording\n", "Samples (Count):          3\n",
          "Rate (FPS):               120 samples/s\n", "Period (FrameRate):       8.333 ms\n",
          "Duration:                 25 ms\n", "Largest pupil (MaxPupil): 32\n"})
        EXPECT_NE(run.out.find(line), std::string::npos) << line << "\nin\n" << run.out;
}

TEST_F(EydProgram, CsvListsTheSamplesAsRead)
{
    const TRun run = Eyd("csv " + Quoted(Dir.File("rec.eyd")));
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, "index,time_ms,horz,vert,pupil\n"
                       "0,0.000,10,20,30\n"
                       "1,8.333,11,21,-56\n"
                       "2,16.667,12,22,32\n");
}

// Every line as printf's "%d,%.3f,%d,%d,%d" gives it, over many blocks of
// output, with negative values, and at rates whose periods end in a half at
// the third decimal.
TEST_F(EydProgram, CsvLinesAreThoseOfPrintf)
{
    for (const auto& [rate, count] : {std::pair{3200, 300}, {16000, 300}, {7, 50}, {32767, 300}, {500, 40000}}) {
        TEyedatWriter writer;
        writer.SetRate(rate);
        writer.Declare("HORZ_EYE_POS", "WORD");
        writer.Declare("VERT_EYE_POS", "WORD");
        writer.Declare("PUPIL_DIAMETER", "BYTE");
        std::vector<std::array<uint32_t, 3>> samples;
        std::string expected = "index,time_ms,horz,vert,pupil\n";
        for (int i = 0; i < count; ++i) {
            const std::array<uint32_t, 3> sample = {uint32_t(i) * 2654435761u, uint32_t(i) * 40503u, uint32_t(i) * 7};
            samples.push_back(sample);
            char line[80];
            std::snprintf(line, sizeof line, "%d,%.3f,%d,%d,%d\n", i, i * (1000.0 / rate), int16_t(sample[0]),
                          int16_t(sample[1]), int8_t(sample[2]));
            expected += line;
        }
        samples.push_back({0, 0, 0}); // ends the recording and is not kept
        writer.AddSegment(samples);
        writer.Save(Dir.File("long.eyd"));
        const TRun run = Eyd("csv " + Quoted(Dir.File("long.eyd")));
        ASSERT_EQ(run.status, 0) << run.err;
        const auto differs = std::mismatch(run.out.begin(), run.out.end(), expected.begin(), expected.end());
        EXPECT_TRUE(differs.first == run.out.end() && differs.second == expected.end())
            << rate << " Hz: differs from byte " << differs.first - run.out.begin() << " on";
    }
}

TEST_F(EydProgram, FailuresGoToStandardErrorWithStatus1)
{
    std::vector<uint8_t> cut = HandMadeRecording(WorkedExampleData);
    cut.resize(cut.size() - 3);
    Dir.Write("cut.eyd", cut);
    const std::string missing = Dir.File("missing.eyd");
    const std::pair<std::string, std::string> cases[] = {
        {"info " + Quoted(missing), "Error: Cannot open file " + missing + ". No such file or directory.\n"},
        {"csv " + Quoted(Dir.File("")), "Error: Cannot open file " + Dir.File("") + ". It is a folder.\n"},
        {"csv " + Quoted(Dir.File("cut.eyd")), "Error: Error when reading a file " + Dir.File("cut.eyd") + ".\n"},
    };
    for (const auto& [arguments, message] : cases) {
        const TRun run = Eyd(arguments);
        EXPECT_EQ(run.status, 1) << arguments;
        EXPECT_EQ(run.err, message);
    }
}

TEST_F(EydProgram, CsvThatCannotBeWrittenFailsWithStatus1)
{
    const TRun run = RunProgram(Dir, VISTREL_EYD, "csv " + Quoted(Dir.File("rec.eyd")), "/dev/full");
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, "Error: Cannot write to standard output.\n");
}

TEST_F(EydProgram, FixationsListsTheRunsWithTheirTimesAndMeans)
{
    TGazeScript()
        .Jump(65)
        .Fixate(100, 100, 52)
        .Blink(1)
        .Fixate(300, 40, 12, 0, 2)
        .Jump(2)
        .Save(Dir.File("gaze.eyd"), 500);
    TGazeScript().Blink(100).Save(Dir.File("blinks.eyd"), 500);
    const std::string header = "number,start_ms,end_ms,duration_ms,x,y,samples\n";
    const std::string first = "1,130.000,234.000,104.000,103.00,102.00,52\n";
    const std::pair<std::string, std::string> cases[] = {
        {"fixations " + Quoted(Dir.File("gaze.eyd")), header + first},
        {"fixations " + Quoted(Dir.File("gaze.eyd")) + " --min-duration 20 --dispersion 10",
         header + first + "2,236.000,260.000,24.000,300.00,41.00,12\n"},
        {"fixations " + Quoted(Dir.File("gaze.eyd")) + " --dispersion 9 --min-duration 20",
         header + "1,236.000,260.000,24.000,300.00,41.00,12\n"},
        {"fixations --dispersion=9 " + Quoted(Dir.File("gaze.eyd")) + " --min-duration=20",
         header + "1,236.000,260.000,24.000,300.00,41.00,12\n"},
        {"fixations " + Quoted(Dir.File("blinks.eyd")), header},
    };
    for (const auto& [arguments, out] : cases) {
        const TRun run = Eyd(arguments);
        EXPECT_EQ(run.status, 0) << arguments << "\n" << run.err;
        EXPECT_EQ(run.out, out) << arguments;
    }
}

TEST_F(EydProgram, FixationLimitsOutOfRangeAreRefused)
{
    const std::string file = Quoted(Dir.File("rec.eyd"));
    const std::pair<std::string, std::string> cases[] = {
        {"--dispersion 0", "Error: The dispersion must lie between 1 and 1000 units.\n"},
        {"--dispersion 1001", "Error: The dispersion must lie between 1 and 1000 units.\n"},
        {"--min-duration 19", "Error: The minimum duration must lie between 20 and 5000 ms.\n"},
        {"--min-duration 5001", "Error: The minimum duration must lie between 20 and 5000 ms.\n"},
        {"--dispersion wide", "Error: ''wide'' is not a valid integer value\n"},
    };
    for (const auto& [options, message] : cases) {
        const TRun run = Eyd("fixations " + file + " " + options);
        EXPECT_EQ(run.status, 1) << options;
        EXPECT_EQ(run.err, message);
        EXPECT_EQ(run.out, "");
    }
    for (const char* options : {"--dispersion", "--speed 2", "25"}) {
        const TRun run = Eyd("fixations " + file + " " + options);
        EXPECT_EQ(run.status, 2) << options;
        EXPECT_NE(run.err.find("Usage"), std::string::npos);
    }
}

TEST_F(EydProgram, HelpAndUsage)
{
    const TRun help = Eyd("--help");
    EXPECT_EQ(help.status, 0);
    EXPECT_NE(help.out.find("vistrel-eyd csv FILE"), std::string::npos);
    EXPECT_NE(help.out.find("index,time_ms,horz,vert,pupil"), std::string::npos);
    for (const char* arguments : {"", "show x.eyd", "info"}) {
        const TRun run = Eyd(arguments);
        EXPECT_EQ(run.status, 2) << arguments;
        EXPECT_NE(run.err.find("Usage"), std::string::npos);
    }
}

TEST(DemoProgram, HelpAndOptionsAreNoFolders)
{
    TTempDir dir;
    const TRun help = RunProgram(dir, VISTREL_DEMO, "--help");
    EXPECT_EQ(help.status, 0);
    EXPECT_EQ(help.out.rfind("Usage: vistrel-demo DIR\n", 0), 0u) << help.out;
    for (const char* arguments : {"-h", "--verbose", "-x out", "", "a b"}) {
        const TRun run = RunProgram(dir, VISTREL_DEMO, arguments);
        const bool asksForHelp = std::string(arguments) == "-h";
        EXPECT_EQ(run.status, asksForHelp ? 0 : 2) << arguments;
        EXPECT_EQ((asksForHelp ? run.out : run.err).rfind("Usage: vistrel-demo DIR\n", 0), 0u) << arguments;
    }
    for (const char* folder : {"--help", "-h", "--verbose"})
        EXPECT_FALSE(std::filesystem::exists(std::filesystem::current_path() / folder)) << folder;
}

TEST(DemoProgram, WritesTheSameLifelikeMinuteEveryTime)
{
    TTempDir dir;
    for (const char* folder : {"a", "b/c"})
        ASSERT_EQ(RunProgram(dir, VISTREL_DEMO, Quoted(dir.File(folder))).status, 0);
    const std::string first = ReadText(dir.File("a/demo.eyd"));
    EXPECT_EQ(first, ReadText(dir.File("b/c/demo.eyd")));

    TEyedatContainer container;
    container.Open(dir.File("a/demo.eyd"));
    EXPECT_EQ(container.Count(), 3600);
    EXPECT_EQ(container.FPS(), 60);
    EXPECT_EQ(container.Duration(), 60000);
    int blinkSamples = 0, saccades = 0;
    for (int i = 0; i < container.Count(); ++i) {
        ASSERT_TRUE(container.GetHorzEyePos(i) >= 0 && container.GetHorzEyePos(i) < 260) << i;
        ASSERT_TRUE(container.GetVertEyePos(i) >= 0 && container.GetVertEyePos(i) < 240) << i;
        blinkSamples += container.GetPupilDiameter(i) == 0;
        if (i > 0)
            saccades += std::abs(container.GetHorzEyePos(i) - container.GetHorzEyePos(i - 1)) +
                            std::abs(container.GetVertEyePos(i) - container.GetVertEyePos(i - 1)) >
                        5;
    }
    EXPECT_GT(blinkSamples, 20);
    EXPECT_LT(blinkSamples, 200);
    EXPECT_GT(saccades, 10);
    EXPECT_GT(container.MaxPupil(), 60);

    const QImage scene(QString::fromStdString(dir.File("a/scene.png")));
    EXPECT_EQ(scene.size(), QSize(640, 480));

    // The scene video lasts as long as the recording and shows the same scene.
    TAviReader video;
    video.Open(QString::fromStdString(dir.File("a/scene.avi")));
    EXPECT_EQ(video.Duration(), 60000u);
    EXPECT_EQ(video.GetFrame(0).size(), scene.size());
}

} // namespace
