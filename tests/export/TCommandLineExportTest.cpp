/*
 * Tests the command-line export form: whether a set of words asks for an export, how
 * TCommandLineExport::Parse fills TOptions, and what it rejects with std::runtime_error. They also
 * cover the text of ProgressBar, what TProgressMeter writes to a terminal or a log, and how
 * --verbose is seen by both parsers. Each test writes its arguments as one string that Words
 * splits, so Parse and IsExportCommand get the same list a shell would give for simple words.
 */
#include "player/TCommandLineExport.h"
#include "player/TCommandLineOptions.h"
#include "player/TProgressMeter.h"
#include "tests/support/TCapturedStream.h"

#include <gtest/gtest.h>

namespace {

// Splits on single spaces and drops empty pieces, so doubled spaces add no empty arguments; there
// is no quoting, so no argument here can contain a space.
QStringList Words(const char* line)
{
    return QString::fromLatin1(line).split(' ', Qt::SkipEmptyParts);
}

// Any rejection surfaces as std::runtime_error from this call, which RejectsWhatItCannotDo relies
// on.
TCommandLineExport::TOptions Parse(const char* line)
{
    return TCommandLineExport::Parse(Words(line));
}

TEST(CommandLineExportTest, RecognisesTheExportForm)
{
    EXPECT_TRUE(TCommandLineExport::IsExportCommand(Words("--export out.avi rec.eyd")));
    // The export switch is found after the recording name too, and in its "--export=value" form.
    EXPECT_TRUE(TCommandLineExport::IsExportCommand(Words("rec.eyd --export=out.avi")));
    EXPECT_FALSE(TCommandLineExport::IsExportCommand(Words("rec.eyd --video scene.avi")));
    // Words after "--" are not treated as options, so this "--export" does not make an export
    // command.
    EXPECT_FALSE(TCommandLineExport::IsExportCommand(Words("-- --export")));
}

TEST(CommandLineExportTest, DefaultsAreThoseOfTheDialogs)
{
    const TCommandLineExport::TOptions o = Parse("--export out.avi rec.eyd");
    EXPECT_EQ(o.Output, "out.avi");
    EXPECT_EQ(o.Recording.EyedatFilename, "rec.eyd");
    EXPECT_FALSE(o.Recording.VideoChosen);
    EXPECT_FALSE(o.Recording.BitmapChosen);
    // With no size options, the defaults are 260x240 for the eye data and 640x480 for the player.
    EXPECT_EQ(o.Recording.EyedatSize, QSize(260, 240));
    EXPECT_EQ(o.Recording.PlayerSize, QSize(640, 480));
    EXPECT_FALSE(o.SelectedRange);
    EXPECT_FALSE(o.FrameRate);
    EXPECT_TRUE(o.Codec.isEmpty());
    // 8000 is the value QualityOf gives for "HIGH" in the table below.
    EXPECT_EQ(o.Quality, 8000);
    EXPECT_FALSE(o.Timecode);
}

TEST(CommandLineExportTest, TimecodeIsASwitchAnywhere)
{
    EXPECT_TRUE(Parse("--timecode --export out.mp4 rec.eyd").Timecode);
    const TCommandLineExport::TOptions o = Parse("--export out.mkv rec.eyd --video scene.avi --timecode");
    EXPECT_TRUE(o.Timecode);
    EXPECT_EQ(o.Output, "out.mkv");
    EXPECT_EQ(o.Recording.AVIVideoFilename, "scene.avi");
    EXPECT_TRUE(TCommandLineExport::Usage().contains("--timecode"));
}

TEST(CommandLineExportTest, ReadsEveryOptionInAnyOrder)
{
    const TCommandLineExport::TOptions o =
        Parse("--range 2000-6000 rec.eyd --video scene.avi --fps=25 --export=out --codec MJPG "
              "--eyedat-size 2600x2400 --player-size 800x600 --quality low");
    EXPECT_EQ(o.Output, "out");
    EXPECT_EQ(o.Recording.EyedatFilename, "rec.eyd");
    EXPECT_TRUE(o.Recording.VideoChosen);
    EXPECT_FALSE(o.Recording.BitmapChosen);
    EXPECT_EQ(o.Recording.AVIVideoFilename, "scene.avi");
    EXPECT_EQ(o.Recording.EyedatSize, QSize(2600, 2400));
    EXPECT_EQ(o.Recording.PlayerSize, QSize(800, 600));
    EXPECT_TRUE(o.SelectedRange);
    EXPECT_EQ(o.RangeStart, 2000);
    EXPECT_EQ(o.RangeEnd, 6000);
    EXPECT_EQ(o.FrameRate, 25);
    EXPECT_EQ(o.Codec, "MJPG");
    EXPECT_EQ(o.Quality, 2000);
    // --picture sets BitmapChosen the way --video sets VideoChosen.
    EXPECT_TRUE(Parse("--export o.avi r.eyd --picture p.png").Recording.BitmapChosen);
}

TEST(CommandLineExportTest, FixationsIsASwitchThatIsOffUnlessGiven)
{
    EXPECT_FALSE(Parse("--export out.avi rec.eyd").Fixations);
    const TCommandLineExport::TOptions o = Parse("rec.eyd --fixations --export out.avi");
    EXPECT_TRUE(o.Fixations);
    EXPECT_EQ(o.Recording.EyedatFilename, "rec.eyd");
}

TEST(CommandLineExportTest, QualityNamesOfTheSaveDialog)
{
    struct Case
    {
        const char* name;
        std::optional<int> quality;
    };
    // Names match in any letter case and may contain a space; "Lowest" and the empty name give no
    // quality, so the parser refuses them.
    for (const Case& c : {Case{"Highest", 10000}, Case{"very high", 9000}, Case{"HIGH", 8000}, Case{"Medium", 5000},
                          Case{"Low", 2000}, Case{"Lowest", std::nullopt}, Case{"", std::nullopt}})
        EXPECT_EQ(TExportOptions::QualityOf(c.name), c.quality) << c.name;
}

TEST(CommandLineExportTest, RejectsWhatItCannotDo)
{
    // Each line is missing the output or recording, repeats --export, puts fps outside 1 to 60 or
    // not a number, gives a backward, single or negative range, names an unknown codec, quality or
    // option, picks both a video and a picture, or uses --help or --speed inside an export.
    for (const char* line :
         {"rec.eyd --export", "--export out.avi", "--export a.avi --export b.avi rec.eyd",
          "--export out.avi rec.eyd --fps 0", "--export out.avi rec.eyd --fps 61", "--export out.avi rec.eyd --fps x",
          "--export out.avi rec.eyd --range 6000-2000", "--export out.avi rec.eyd --range 2000",
          "--export out.avi rec.eyd --range -5-100", "--export out.avi rec.eyd --codec MJPEG",
          "--export out.avi rec.eyd --quality best", "--export out.avi rec.eyd --player-size 0x480",
          "--export out.avi rec.eyd --bogus", "--export out.avi rec.eyd --video a.avi --picture b.png",
          "--export out.avi rec.eyd --help", "--export out.avi rec.eyd --speed 2"}) {
        SCOPED_TRACE(line);
        EXPECT_THROW(Parse(line), std::runtime_error);
    }
}

TEST(CommandLineExportTest, ProgressBarOnTheTerminal)
{
    // Both the bar and the percent round down: 299 of 300 fills 9.97 of 10 cells, drawn as 9, and
    // 99.67 percent, shown as 99.
    EXPECT_EQ(TCommandLineExport::ProgressBar(0, 300, 10), "[..........]   0% (0/300)");
    EXPECT_EQ(TCommandLineExport::ProgressBar(150, 300, 10), "[#####.....]  50% (150/300)");
    EXPECT_EQ(TCommandLineExport::ProgressBar(299, 300, 10), "[#########.]  99% (299/300)");
    EXPECT_EQ(TCommandLineExport::ProgressBar(300, 300, 10), "[##########] 100% (300/300)");
}

// On a terminal the bar is redrawn in place; in a log or a pipe a plain line
// stands for each tenth of the way, and the bar's carriage returns never appear.
TEST(CommandLineExportTest, ProgressIsABarOnATerminalAndTenLinesInALog)
{
    for (const bool terminal : {true, false}) {
        SCOPED_TRACE(terminal ? "terminal" : "log");
        TCapturedStream err;
        TProgressMeter meter(err.File(), terminal);
        // Show is called for 0 through 299; only End reports the full 300.
        for (int done = 0; done < 300; ++done)
            meter.Show(done, 300);
        meter.End(300);
        const QString text = err.Text();
        if (terminal) {
            EXPECT_TRUE(text.startsWith("\r[..............................]   0% (0/300)")) << qPrintable(text);
            // 101 carriage returns are one per percent from 0 to 100, each redrawing a 30-cell
            // bar.
            EXPECT_TRUE(text.endsWith("\r[##############################] 100% (300/300)\n")) << qPrintable(text);
            // One redraw for each percent, not for each frame.
            EXPECT_EQ(text.count('\r'), 101);
        } else {
            QStringList expected;
            // Eleven lines, 0% to 100% in steps of ten, with counts 0, 30, ..., 300 out of 300.
            for (int tenth = 0; tenth <= 10; ++tenth)
                expected << QString("%1% (%2/300)").arg(tenth * 10).arg(tenth * 30);
            EXPECT_EQ(text, expected.join('\n') + '\n');
        }
    }
    // A standard error that is a file gets the lines.
    TCapturedStream err;
    TProgressMeter meter(err.File());
    // 5 of 10 lands exactly on a tenth, so it prints a line; End then adds the 100% line.
    meter.Show(5, 10);
    meter.End(10);
    EXPECT_EQ(err.Text(), "50% (5/10)\n100% (10/10)\n");
}

TEST(CommandLineExportTest, VerboseIsTakenByEveryCommand)
{
    for (const char* line : {"--export out.avi rec.eyd --verbose", "--verbose --export out.avi rec.eyd"}) {
        SCOPED_TRACE(line);
        EXPECT_NO_THROW(Parse(line));
        // VerboseGiven looks at the raw words, so it works for the export form as well as the
        // player's.
        EXPECT_TRUE(TCommandLineOptions::VerboseGiven(Words(line)));
    }
    EXPECT_TRUE(TCommandLineOptions::Parse(Words("rec.eyd --verbose")).Verbose);
    EXPECT_FALSE(TCommandLineOptions::VerboseGiven(Words("--export out.avi rec.eyd")));
    // As with --export, a --verbose after "--" does not count.
    EXPECT_FALSE(TCommandLineOptions::VerboseGiven(Words("--export out.avi -- --verbose")));
    EXPECT_TRUE(TCommandLineOptions::Usage().contains("--verbose"));
}

} // namespace
