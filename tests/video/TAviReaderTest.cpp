#include "AviFixtures.h"

#include "video/TAviReader.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <random>
#include <thread>

namespace {

struct TimingCase
{
    const char* Rate;
    int Frames;
    int FPS;
    double FrameRate;
    uint32_t Duration;
};

class AviReaderTiming : public ::testing::TestWithParam<TimingCase>
{
};

// FPS is the whole number of frames per second; the period and the duration
// come from the header's exact rate, which agrees with what ffprobe reads.
TEST_P(AviReaderTiming, SixValuesFromTheStreamHeader)
{
    const TimingCase& c = GetParam();
    AviFixtures fixtures;
    const QString path = fixtures.MakeTestVideo("timing.avi", 32, 24, c.Rate, c.Frames, {"-c:v", "mjpeg"});
    const AviFixtures::Probe probe = AviFixtures::ProbeVideo(path);

    TAviReader reader;
    reader.Open(path);
    EXPECT_TRUE(reader.Active());
    EXPECT_EQ(reader.FPS(), c.FPS);
    EXPECT_DOUBLE_EQ(reader.FrameRate(), c.FrameRate);
    EXPECT_EQ(reader.FrameCount(), c.Frames);
    EXPECT_EQ(reader.FrameCount(), probe.Frames);
    EXPECT_EQ(reader.Duration(), c.Duration);
    EXPECT_EQ(reader.ImageWidth(), 32u);
    EXPECT_EQ(reader.ImageHeight(), 24u);
    EXPECT_EQ(probe.FrameRate, c.Rate + QString(QString(c.Rate).contains('/') ? "" : "/1"));
    EXPECT_EQ(QStringLiteral("%1/%2").arg(reader.Rate()).arg(reader.Scale()), probe.FrameRate);
}

INSTANTIATE_TEST_SUITE_P(Rates, AviReaderTiming,
                         ::testing::Values(TimingCase{"25", 250, 25, 40.0, 10000},
                                           TimingCase{"30000/1001", 300, 30, 1001.0 / 30, 10010},
                                           TimingCase{"24000/1001", 100, 24, 1001.0 / 24, 4171},
                                           TimingCase{"5/2", 5, 2, 400.0, 2000}));

// Input that is no usable video: each gives its own message, none crashes, and
// the reader stays inactive and can be closed.
TEST(AviReaderErrors, BadInputGivesItsMessage)
{
    AviFixtures fixtures;
    const QString good = fixtures.MakeTestVideo("good.avi", 32, 24, "25", 10, {"-c:v", "mjpeg"});
    QFile goodFile(good);
    ASSERT_TRUE(goodFile.open(QIODevice::ReadOnly));
    const QByteArray goodBytes = goodFile.readAll();
    QByteArray unknownCodec = goodBytes;
    unknownCodec.replace("MJPG", "QQQQ");
    QByteArray garbled = goodBytes;
    for (qsizetype i = 12; i < garbled.size(); i += 7)
        garbled[i] = char(garbled[i] ^ 0x5A);

    struct Case
    {
        QString Path;
        QString Message;
    };
    const auto cannotOpen = [](const QString& path) { return "Cannot open AVI file " + path + "."; };
    const QString missing = fixtures.Path("missing.avi");
    // A pipe would block the open for good; a folder is no file either.
    const QString pipe = fixtures.Path("pipe.avi");
    ASSERT_EQ(mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    const QString folder = fixtures.Path("folder.avi");
    ASSERT_TRUE(QDir().mkdir(folder));
    const QString empty = fixtures.WriteBytes("empty.avi", {});
    const QString truncated = fixtures.WriteBytes("truncated.avi", goodBytes.left(100));
    const QString garbage = fixtures.WriteBytes("garbled.avi", garbled);
    const QString text = fixtures.WriteBytes("text.avi", "not a video at all\n");
    const QString audio =
        fixtures.MakeWithFfmpeg("audio.avi", {"-f", "lavfi", "-i", "sine=duration=0.2", "-c:a", "pcm_s16le"});
    const QString unknown = fixtures.WriteBytes("unknown.avi", unknownCodec);
    const QString slow = fixtures.MakeTestVideo("slow.avi", 32, 24, "1/2", 3, {"-c:v", "mjpeg"});
    const std::vector<Case> cases = {
        {missing, "Cannot open AVI file " + missing + ". No such file or directory."},
        {pipe, "Cannot open AVI file " + pipe + ". Not a regular file."},
        {folder, "Cannot open AVI file " + folder + ". Not a regular file."},
        {"/dev/zero", "Cannot open AVI file /dev/zero. Not a regular file."},
        {empty, cannotOpen(empty)},
        {truncated, cannotOpen(truncated)},
        {garbage, "Cannot open stream for AVI file " + garbage + "."},
        {text, cannotOpen(text)},
        {audio, "Cannot open stream for AVI file " + audio + "."},
        {unknown, "Cannot find a suitable AVI decompressor."},
        {slow, "The frame rate of AVI file " + slow + " rounds to 0 frames per second."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Path.toStdString());
        TAviReader reader;
        try {
            reader.Open(c.Path);
            ADD_FAILURE() << "no error";
        } catch (const std::runtime_error& e) {
            EXPECT_EQ(e.what(), c.Message.toStdString());
        }
        EXPECT_FALSE(reader.Active());
        EXPECT_THROW(reader.GetFrame(0), std::runtime_error);
        reader.Close();
        reader.Close();
    }
}

// An unknown codec still leaves the stream's values, as the header gives them.
TEST(AviReaderErrors, UnknownCodecKeepsTheValues)
{
    AviFixtures fixtures;
    const QString good = fixtures.MakeTestVideo("good.avi", 48, 32, "25", 50, {"-c:v", "mjpeg"});
    QFile goodFile(good);
    ASSERT_TRUE(goodFile.open(QIODevice::ReadOnly));
    const QString unknown = fixtures.WriteBytes("unknown.avi", goodFile.readAll().replace("MJPG", "QQQQ"));
    TAviReader reader;
    EXPECT_THROW(reader.Open(unknown), std::runtime_error);
    EXPECT_EQ(reader.FPS(), 25);
    EXPECT_EQ(reader.FrameCount(), 50);
    EXPECT_EQ(reader.Duration(), 2000u);
    EXPECT_EQ(reader.ImageWidth(), 48u);
    EXPECT_EQ(reader.ImageHeight(), 32u);
}

// Frames outside the stream and frames of a closed reader are refused.
TEST(AviReaderErrors, NoFrameOutsideTheStream)
{
    AviFixtures fixtures;
    const QString path = fixtures.MakeTestVideo("ten.avi", 32, 24, "25", 10, {"-c:v", "mjpeg"});
    TAviReader reader;
    EXPECT_THROW(reader.GetFrame(0), std::runtime_error);
    reader.Open(path);
    EXPECT_NO_THROW(reader.GetFrame(9));
    try {
        reader.GetFrame(10);
        ADD_FAILURE() << "no error";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "Cannot find the address of a decompressed video frame.");
    }
    reader.Close();
    EXPECT_FALSE(reader.Active());
    EXPECT_EQ(reader.FrameCount(), 10);
    EXPECT_THROW(reader.GetFrame(0), std::runtime_error);
}

struct AccessCase
{
    const char* Name;
    QStringList Output;
    QStringList Filter = {};
    int Chunks = 90;
    bool DropIndex = false;
    QStringList MoreInputs = {};
    int Width = 96;
    int Height = 64;
};

class AviReaderAccess : public ::testing::TestWithParam<AccessCase>
{
};

QByteArray WithoutIndex(const QString& path)
{
    QFile file(path);
    file.open(QIODevice::ReadOnly);
    const QByteArray bytes = file.readAll();
    return bytes.left(bytes.lastIndexOf("idx1"));
}

// How a reader is set up: which of what it decoded it keeps, and whether it
// reads the file itself or the file's bytes in memory, on one decoding thread.
struct Reading
{
    const char* Name;
    TFrameCache::TWindow Window;
    bool FromMemory;
};

// A few pictures fill the window in the middle of a run of decoding.
std::vector<Reading> Readings()
{
    return {{"no pictures kept", TFrameCache::NoPictures, false},
            {"a few pictures kept, from memory", {2, 1}, true},
            {"the pictures kept in playback", TFrameCache::DefaultWindow, false},
            {"all pictures kept", {1000, 1000}, false}};
}

void OpenFor(TAviReader& reader, const Reading& reading, const QString& path)
{
    reader.SetCacheWindow(reading.Window);
    if (!reading.FromMemory) {
        reader.Open(path);
        return;
    }
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    reader.OpenBytes(file.readAll(), path, 1);
}

// Frame n is the same picture whichever way it is reached, and it is the picture
// a straight decode by ffmpeg gives for it.
TEST_P(AviReaderAccess, SamePictureInOrderReverseAndRandom)
{
    const AccessCase& c = GetParam();
    const int Frames = c.Chunks;
    AviFixtures fixtures;
    QString path = fixtures.MakeTestVideo("access.avi", c.Width, c.Height, "25", 90, c.Filter + c.Output, c.MoreInputs);
    if (c.DropIndex)
        path = fixtures.WriteBytes("noindex.avi", WithoutIndex(path));
    const std::vector<QImage> expected = AviFixtures::DecodeByFrameNumber(path, c.Width, c.Height);
    ASSERT_EQ(expected.size(), std::size_t(Frames));

    for (const Reading& reading : Readings()) {
        SCOPED_TRACE(reading.Name);
        TAviReader reader;
        OpenFor(reader, reading, path);
        ASSERT_EQ(reader.FrameCount(), Frames);

        std::vector<QImage> inOrder;
        for (int n = 0; n < Frames; ++n) {
            inOrder.push_back(reader.GetFrame(n));
            EXPECT_EQ(MaxChannelDifference(inOrder[n], expected[n]), 0) << "frame " << n;
        }
        for (int n = Frames - 1; n >= 0; --n)
            EXPECT_EQ(reader.GetFrame(n), inOrder[n]) << "reverse, frame " << n;
        std::mt19937 random(7);
        for (int i = 0; i < 60; ++i) {
            const int n = int(random() % Frames);
            EXPECT_EQ(reader.GetFrame(n), inOrder[n]) << "random, frame " << n;
        }
    }
}

// Without source frames 20..24, 90 pictures fill 95 chunks, five of them empty.
const QStringList DropFrames20To24 = {"-vf", "select='not(between(n,20,24))'", "-fps_mode", "passthrough"};

INSTANTIATE_TEST_SUITE_P(
    Codecs, AviReaderAccess,
    ::testing::Values(
        AccessCase{"MjpegIntra", {"-c:v", "mjpeg", "-q:v", "3"}},
        AccessCase{"Mpeg4KeysFarApart", {"-c:v", "mpeg4", "-g", "40", "-q:v", "3"}},
        AccessCase{"H264BFrames", {"-c:v", "libx264", "-bf", "2", "-g", "30", "-crf", "20"}},
        AccessCase{"DroppedFrames", {"-c:v", "mpeg4", "-g", "30", "-q:v", "3"}, DropFrames20To24, 95},
        AccessCase{"NoIndex", {"-c:v", "mpeg4", "-g", "15", "-q:v", "3"}, {}, 90, true},
        AccessCase{"InterleavedAudio",
                   {"-c:v", "mpeg4", "-g", "30", "-q:v", "3", "-c:a", "pcm_s16le"},
                   {},
                   90,
                   false,
                   {"-f", "lavfi", "-i", "sine=duration=4"}},
        AccessCase{"RawBottomUp", {"-c:v", "rawvideo", "-pix_fmt", "bgr24"}},
        // Open groups: the B-frames after each key frame show pictures of the group before.
        AccessCase{"Mpeg4OpenGop", {"-c:v", "mpeg4", "-bf", "2", "-g", "12", "-q:v", "3"}},
        AccessCase{"H264OpenGop",
                   {"-c:v", "libx264", "-bf", "2", "-g", "12", "-x264-params", "open-gop=1", "-crf", "20"}},
        // Widths that are no multiple of the converter's SIMD blocks.
        AccessCase{"Mpeg4_31x2", {"-c:v", "mpeg4", "-q:v", "3"}, {}, 90, false, {}, 31, 2},
        AccessCase{
            "Mpeg4BFrames319x240", {"-c:v", "mpeg4", "-bf", "2", "-g", "12", "-q:v", "3"}, {}, 90, false, {}, 319, 240},
        AccessCase{"Mpeg4_639x480", {"-c:v", "mpeg4", "-g", "30", "-q:v", "5"}, {}, 90, false, {}, 639, 480}),
    [](const auto& info) { return std::string(info.param.Name); });

// A file cut short, as a full disk or an interrupted copy leaves it: every frame
// from the cut on shows the last picture that could be decoded, however it is reached.
TEST(AviReaderTruncated, FramesPastTheCutShowTheLastPicture)
{
    AviFixtures fixtures;
    const QString whole =
        fixtures.MakeTestVideo("whole.avi", 96, 64, "25", 90, {"-c:v", "mpeg4", "-bf", "2", "-g", "12", "-q:v", "3"});
    QFile file(whole);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    const QString cut = fixtures.WriteBytes("cut.avi", bytes.left(bytes.size() * 6 / 10));
    const std::vector<QImage> decodable = AviFixtures::DecodeWithFfmpeg(cut, 96, 64);
    ASSERT_GT(decodable.size(), 10u);
    ASSERT_LT(decodable.size(), 80u);

    for (const Reading& reading : Readings()) {
        SCOPED_TRACE(reading.Name);
        TAviReader reader;
        OpenFor(reader, reading, cut);
        ASSERT_EQ(reader.FrameCount(), 90);
        std::vector<QImage> inOrder;
        for (int n = 0; n < 90; ++n)
            inOrder.push_back(reader.GetFrame(n));
        for (std::size_t n = 0; n < decodable.size(); ++n)
            EXPECT_EQ(MaxChannelDifference(inOrder[n], decodable[n]), 0) << "frame " << n;
        for (std::size_t n = decodable.size(); n < 90; ++n)
            EXPECT_EQ(inOrder[n], decodable.back()) << "frame " << n;
        std::mt19937 random(11);
        for (int i = 0; i < 60; ++i) {
            const int n = int(random() % 90);
            EXPECT_EQ(reader.GetFrame(n), inOrder[n]) << "random, frame " << n;
        }
        for (int n = 89; n >= 0; --n)
            EXPECT_EQ(reader.GetFrame(n), inOrder[n]) << "reverse, frame " << n;
    }
}

// A picture given out is the caller's to draw on: what the reader keeps stays as
// it was, whether the frame comes from the cache or is the one the decoder stands on.
TEST(AviReaderCache, DrawingOnAPictureLeavesTheReaderAlone)
{
    AviFixtures fixtures;
    const QString path =
        fixtures.MakeTestVideo("keys.avi", 96, 64, "25", 30, {"-c:v", "mpeg4", "-g", "10", "-q:v", "3"});
    const std::vector<QImage> expected = AviFixtures::DecodeByFrameNumber(path, 96, 64);
    TAviReader reader;
    reader.Open(path);
    for (int n : {12, 11, 11, 12}) {
        QImage picture = reader.GetFrame(n);
        EXPECT_EQ(MaxChannelDifference(picture, expected[n]), 0) << "frame " << n;
        picture.fill(Qt::red);
    }
}

// A fresh reader reads whether the key before a frame is an IDR before it
// decodes: H.264 in closed groups is entered right at that key, open groups one
// key earlier, for the pictures shown before their key.
TEST(AviReaderEntry, FreshReaderEntersAtAnIdrKey)
{
    struct Case
    {
        const char* Name;
        QStringList Output;
        uint64_t LeastPackets;
        uint64_t MostPackets;
    };
    // Frame 70 lies 10 frames after the key at 60; the group before starts at 30.
    const std::vector<Case> cases = {
        {"closed groups", {"-c:v", "libx264", "-bf", "2", "-g", "30", "-crf", "20"}, 11, 20},
        {"open groups", {"-c:v", "libx264", "-bf", "2", "-g", "30", "-x264-params", "open-gop=1", "-crf", "20"}, 41,
         60},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        AviFixtures fixtures;
        const QString path = fixtures.MakeTestVideo("groups.avi", 96, 64, "25", 90, c.Output);
        const std::vector<QImage> expected = AviFixtures::DecodeByFrameNumber(path, 96, 64);
        TAviReader reader;
        // Nothing decoded ahead, so that every packet counted is one the frame needed.
        reader.SetCacheWindow({64, 0});
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        reader.OpenBytes(file.readAll(), path, 1);
        const uint64_t primed = reader.DecodedPackets();
        EXPECT_EQ(MaxChannelDifference(reader.GetFrame(70), expected[70]), 0);
        const uint64_t packets = reader.DecodedPackets() - primed;
        EXPECT_GE(packets, c.LeastPackets);
        EXPECT_LE(packets, c.MostPackets);
        // The pictures decoded on the way back to the key need no decoding again.
        for (int n = 69; n >= 60; --n)
            EXPECT_EQ(MaxChannelDifference(reader.GetFrame(n), expected[std::size_t(n)]), 0) << "frame " << n;
        EXPECT_EQ(reader.DecodedPackets() - primed, packets);
    }
}

// Waits for the worker to keep `count` pictures: for the worker, not for a speed.
void AwaitKept(const TAviReader& reader, std::size_t count)
{
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (reader.KeptPictures() < count && std::chrono::steady_clock::now() < giveUp)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
}

// The worker decodes the pictures after the frame asked for while the caller
// draws it, up to the end of the window ahead, and after a frame just after a
// key the group before that key, so that stepping back over it needs no
// decoding; each is the picture decoding would have given when asked.
TEST(AviReaderAhead, KeepsThePicturesAroundTheFrameAskedFor)
{
    struct Case
    {
        const char* Name;
        int Frames;
        int Asked;
        // Those decoded on the way, ahead and behind.
        std::size_t Kept;
        std::vector<int> Checked;
    };
    std::vector<int> onwards;
    for (int n = 11; n < 60; n += n < 30 ? 1 : 3)
        onwards.push_back(n);
    std::vector<int> back;
    for (int n = 59; n >= 25; --n)
        back.push_back(n);
    const std::vector<Case> cases = {
        // Frames 0 to 10 decoded on the way, 11 to 18 ahead.
        {"after the frame", 60, 10, 19, onwards},
        // The group before the key at 60, and 60 to 68 ahead.
        {"before the key", 90, 60, 39, back},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        AviFixtures fixtures;
        const QString path = fixtures.MakeTestVideo("ahead.avi", 96, 64, "25", c.Frames,
                                                    {"-c:v", "libx264", "-bf", "2", "-g", "30", "-crf", "20"});
        const std::vector<QImage> expected = AviFixtures::DecodeByFrameNumber(path, 96, 64);
        TAviReader reader;
        reader.SetCacheWindow({64, 8});
        reader.Open(path);
        EXPECT_EQ(MaxChannelDifference(reader.GetFrame(c.Asked), expected[std::size_t(c.Asked)]), 0);
        AwaitKept(reader, c.Kept);
        EXPECT_EQ(reader.KeptPictures(), c.Kept);
        for (int n : c.Checked)
            EXPECT_EQ(MaxChannelDifference(reader.GetFrame(n), expected[std::size_t(n)]), 0) << "frame " << n;
    }
}

// A step back gives the picture decoding gives, wherever it starts and whether
// or not the worker has the pictures behind yet: just after a jump to a key,
// inside a group and walking back over two keys, stepping at once while the
// worker still decodes and after a look that lets it finish.
TEST(AviReaderBehind, StepsBackGiveTheDecodedFrame)
{
    struct Producer
    {
        const char* Name;
        QStringList Output;
    };
    // Keys at 0, 40, 80 and 120.
    const std::vector<Producer> producers = {
        {"closed groups", {"-c:v", "libx264", "-bf", "2", "-g", "40", "-keyint_min", "40", "-crf", "20"}},
        {"open groups",
         {"-c:v", "libx264", "-bf", "2", "-g", "40", "-keyint_min", "40", "-x264-params", "open-gop=1", "-crf", "20"}},
        {"MPEG-4 with B-frames", {"-c:v", "mpeg4", "-bf", "2", "-g", "40", "-q:v", "3"}},
    };
    struct Walk
    {
        const char* Name;
        int From;
        int To;
        // The pictures to wait for before stepping: the group before the key at
        // 80 and 80 to 88; none to step at once.
        std::size_t Look;
    };
    const std::vector<Walk> walks = {
        {"at once after a jump to a key", 80, 60, 0},
        {"after a look at a key jumped to", 80, 60, 49},
        {"at once inside a group", 105, 90, 0},
        {"after a look inside a group", 105, 90, 49},
        {"over two keys", 125, 35, 0},
    };
    for (const Producer& producer : producers) {
        SCOPED_TRACE(producer.Name);
        AviFixtures fixtures;
        const QString path = fixtures.MakeTestVideo("behind.avi", 160, 120, "25", 140, producer.Output);
        const std::vector<QImage> expected = AviFixtures::DecodeByFrameNumber(path, 160, 120);
        ASSERT_EQ(expected.size(), 140u);
        for (const Walk& walk : walks) {
            SCOPED_TRACE(walk.Name);
            TAviReader reader;
            reader.SetCacheWindow(TFrameCache::DefaultWindow);
            reader.Open(path);
            EXPECT_EQ(MaxChannelDifference(reader.GetFrame(walk.From), expected[std::size_t(walk.From)]), 0);
            AwaitKept(reader, walk.Look);
            for (int n = walk.From - 1; n >= walk.To; --n)
                EXPECT_EQ(MaxChannelDifference(reader.GetFrame(n), expected[std::size_t(n)]), 0) << "frame " << n;
        }
    }
}

// A reader closed, reopened or destroyed while its worker decodes, ahead of the
// frame asked for or the group before its key, waits for the picture in hand and
// leaves nothing behind; the frames after a reopen are the new file's.
TEST(AviReaderAhead, ClosingWhileDecoding)
{
    struct Case
    {
        const char* Name;
        int Width;
        int Height;
        int Frames;
        int Group;
        std::vector<int> Asked;
        // The pictures to wait for before closing.
        std::size_t Kept;
    };
    const std::vector<Case> cases = {
        {"ahead", 96, 64, 40, 20, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}, 0},
        // Past the pictures ahead of the key at 60, into the group before.
        {"the group before", 160, 120, 120, 60, {60, 60, 60}, 12},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        AviFixtures fixtures;
        const QString first =
            fixtures.MakeTestVideo("first.avi", c.Width, c.Height, "25", c.Frames,
                                   {"-c:v", "libx264", "-bf", "2", "-g", QString::number(c.Group), "-crf", "20"});
        const QString second = fixtures.MakeTestVideo("second.avi", 64, 48, "25", 40, {"-c:v", "mpeg4", "-q:v", "3"});
        const std::vector<QImage> expected = AviFixtures::DecodeByFrameNumber(second, 64, 48);
        for (std::size_t i = 0; i < c.Asked.size(); ++i) {
            SCOPED_TRACE(i);
            TAviReader reader;
            reader.SetCacheWindow(TFrameCache::DefaultWindow);
            reader.Open(first);
            reader.GetFrame(uint32_t(c.Asked[i]));
            AwaitKept(reader, c.Kept);
            if (i % 3 == 1)
                continue; // destroyed at once
            if (i % 3 == 2)
                reader.Close();
            reader.Open(second);
            EXPECT_EQ(MaxChannelDifference(reader.GetFrame(uint32_t(i + 1)), expected[i + 1]), 0);
        }
    }
}

// Pictures given out stay whole after the reader that made them, and what it
// kept, are gone: those decoded on the spot and those taken from what it kept.
TEST(AviReaderCache, PicturesOutliveTheirReader)
{
    AviFixtures fixtures;
    const QString path =
        fixtures.MakeTestVideo("keys.avi", 96, 64, "25", 30, {"-c:v", "mpeg4", "-g", "10", "-q:v", "3"});
    const std::vector<QImage> expected = AviFixtures::DecodeByFrameNumber(path, 96, 64);
    const std::vector<int> frames = {25, 12, 11, 24, 3};
    std::vector<QImage> pictures;
    {
        TAviReader reader;
        reader.Open(path);
        for (int n : frames)
            pictures.push_back(reader.GetFrame(n));
    }
    for (std::size_t i = 0; i < frames.size(); ++i)
        EXPECT_EQ(MaxChannelDifference(pictures[i], expected[std::size_t(frames[i])]), 0) << "frame " << frames[i];
}

} // namespace
