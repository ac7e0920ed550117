#include "player/TCommandLineOptions.h"

#include <gtest/gtest.h>

namespace {
using Bg = TCommandLineOptions::TBackground;

TCommandLineOptions Parse(const QString& line)
{
    return TCommandLineOptions::Parse(line.split(' ', Qt::SkipEmptyParts));
}

TEST(CommandLineOptionsTest, ReadsRecordingBackgroundAndSizes)
{
    const TCommandLineOptions o = Parse("demo/demo.eyd --video demo/scene.avi --eyedat-size 260x240 --player-size=800x600");
    EXPECT_EQ(o.Recording, "demo/demo.eyd");
    EXPECT_EQ(o.Background, Bg::Video);
    EXPECT_EQ(o.BackgroundFile, "demo/scene.avi");
    EXPECT_EQ(o.EyedatSize, QSize(260, 240));
    EXPECT_EQ(o.PlayerSize, QSize(800, 600));

    const TCommandLineOptions p = Parse("--picture=scene.png -- -odd.eyd");
    EXPECT_EQ(p.Background, Bg::Picture);
    EXPECT_EQ(p.Recording, "-odd.eyd");
    EXPECT_FALSE(p.PlayerSize);

    EXPECT_TRUE(Parse("--help").Help);
    EXPECT_TRUE(Parse("--version").Version);
    EXPECT_TRUE(Parse("").Recording.isEmpty());
}

TEST(CommandLineOptionsTest, RejectsWhatItCannotDo)
{
    for (const char* line : {"--bogus", "a.eyd b.eyd", "a.eyd --video", "a.eyd --video x.avi --picture y.png",
                             "a.eyd --player-size 0x480", "a.eyd --player-size 2001x480", "a.eyd --eyedat-size 5001x1",
                             "a.eyd --eyedat-size 260*240", "--video x.avi", "--help=yes"}) {
        SCOPED_TRACE(line);
        EXPECT_THROW(Parse(QString::fromLatin1(line)), std::runtime_error);
    }
}
} // namespace
