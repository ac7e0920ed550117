/*
 * Tests the AVI writer by writing small generated pictures and checking the result with ffmpeg's
 * probe and decoder, with the project's own reader, and with checks on the file itself. Scene
 * builds a picture that changes with every frame number. WriteScenes runs the writer's usual
 * sequence: StartStream, then AddBmpToStream with frame numbers counting up from zero, then Close.
 * MessageOf turns a thrown std::runtime_error into its text, so a test can compare the exact
 * message. The suites cover DIB row padding and byte order, uncompressed and compressed output,
 * replacing files, disk-full handling, compressor lookup and error messages.
 */
#include "AviFixtures.h"

#include "tests/support/FileChecks.h"
#include "tests/support/TFileSizeLimit.h"
#include "video/TAviDib.h"
#include "video/TAviReader.h"
#include "video/TAviWriter.h"

#include <gtest/gtest.h>

#include <QFileInfo>
#include <QPainter>
#include <QRegularExpression>

#include <sys/stat.h>

namespace {

// A picture that differs in every frame and is not symmetric top to bottom.
QImage Scene(int width, int height, int frame)
{
    // Red follows x and green follows y, so the picture is not symmetric top to bottom. Blue is
    // frame*37 mod 256, so neighbouring frames differ in every pixel; frame 7, for example, gives
    // blue 259 mod 256 = 3.
    QImage image(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.setPixel(x, y, qRgb((x * 255) / width, (y * 255) / height, (frame * 37) % 256));
    QPainter painter(&image);
    // The white 8x6 box moves 5 pixels per frame and wraps with the width; on a 16-wide picture,
    // frame 3 starts it at x=15, where it is clipped.
    painter.fillRect(QRect((frame * 5) % width, 2, 8, 6), Qt::white);
    return image;
}

void WriteScenes(TAviWriter& writer, const QString& path, uint32_t scale, uint32_t rate, int quality, QSize size,
                 int frames)
{
    // Frame numbers start at zero, which the writer needs for its first frame.
    writer.StartStream(path, scale, rate, quality, size.width(), size.height());
    for (int n = 0; n < frames; ++n)
        writer.AddBmpToStream(Scene(size.width(), size.height(), n), n);
    writer.Close();
}

// Only std::runtime_error is caught, so any other exception still fails the test. "no error" marks
// an action that did not throw.
std::string MessageOf(const std::function<void()>& action)
{
    try {
        action();
    } catch (const std::runtime_error& e) {
        return e.what();
    }
    return "no error";
}

TEST(AviDib, RowsPaddedToFourBytes)
{
    // Each case is width, bits per pixel and padded row bytes. 642*24 bits is 1926 bytes, padded
    // to 1928; 33 one-bit pixels need 5 bytes, padded to 8; 5 four-bit pixels need 3 bytes, padded
    // to 4.
    const std::tuple<int, int, int> cases[] = {{642, 24, 1928}, {640, 24, 1920}, {1, 24, 4},
                                               {3, 8, 4},       {33, 1, 8},      {5, 4, 4}};
    for (auto [width, bits, bytes] : cases)
        EXPECT_EQ(TAviWriter::DibRowBytes(width, bits), bytes) << width << " x " << bits;
    // The image size is row bytes times height: 1928*480 = 925440.
    EXPECT_EQ(TAviDib::PrepareDibHeader(QImage(642, 480, QImage::Format_RGB32), 24).biSizeImage, 925440u);
}

TEST(AviDib, BottomRowFirstInBlueGreenRed)
{
    QImage image(2, 2, QImage::Format_RGB32);
    image.setPixel(0, 0, qRgb(1, 2, 3));
    image.setPixel(1, 0, qRgb(4, 5, 6));
    image.setPixel(0, 1, qRgb(7, 8, 9));
    image.setPixel(1, 1, qRgb(10, 11, 12));
    // Each row of 6 bytes is padded to 8. The bottom row (y=1) comes first, with each pixel stored
    // as blue, green, red: (7,8,9) becomes 9,8,7. The top row follows.
    const std::vector<uint8_t> expected = {9, 8, 7, 12, 11, 10, 0, 0, 3, 2, 1, 6, 5, 4, 0, 0};
    EXPECT_EQ(TAviDib::CopyDibBits(image, 24), expected);
    EXPECT_EQ(MessageOf([] { TAviDib::PrepareDibHeader(QImage(), 24); }), "Invalid bitmap");
    // The expected text must match the thrown message character for character, spelling included.
    EXPECT_EQ(MessageOf([&] { TAviDib::PrepareDibHeader(image, 32); }), "Invalid pixel foramt");
}

// "No Compression" is a plain bottom-up 24-bit stream: ffmpeg and our reader see
// it upright, with every pixel, the declared rate and the frame count.
TEST(AviWriterRaw, FilesReadBackExactly)
{
    AviFixtures fixtures;
    const QSize size(42, 30); // rows of 126 bytes, padded to 128
    const QString path = fixtures.Path("raw.avi");
    TAviWriter writer;
    WriteScenes(writer, path, 1001, 30000, 5000, size, 12);

    const AviFixtures::Probe probe = AviFixtures::ProbeVideo(path);
    EXPECT_EQ(probe.CodecName, "rawvideo");
    // The writer's scale/rate pair 1001/30000 is expected to reach ffmpeg unchanged as 30000/1001
    // frames per second.
    EXPECT_EQ(probe.FrameRate, "30000/1001");
    EXPECT_EQ(probe.Frames, 12);
    EXPECT_EQ(QSize(probe.Width, probe.Height), size);
    EXPECT_EQ(probe.Title, "VIDEO");

    const std::vector<QImage> decoded = AviFixtures::DecodeWithFfmpeg(path, size.width(), size.height());
    TAviReader reader;
    reader.Open(path);
    // The reader is expected to report the rate of about 29.97 as 30.
    EXPECT_EQ(reader.FPS(), 30);
    ASSERT_EQ(reader.FrameCount(), 12);
    ASSERT_EQ(decoded.size(), 12u);
    for (int n = 0; n < 12; ++n) {
        // Zero difference in every channel means no pixel was lost, shifted or flipped.
        EXPECT_EQ(MaxChannelDifference(decoded[n], Scene(size.width(), size.height(), n)), 0) << "ffmpeg, frame " << n;
        EXPECT_EQ(MaxChannelDifference(reader.GetFrame(n), Scene(size.width(), size.height(), n)), 0) << n;
    }
}

// Writing over an existing file replaces it.
TEST(AviWriterRaw, ExistingFileIsReplaced)
{
    AviFixtures fixtures;
    const QString path = fixtures.Path("again.avi");
    TAviWriter writer;
    WriteScenes(writer, path, 1, 25, 0, QSize(40, 30), 20);
    WriteScenes(writer, path, 1, 10, 0, QSize(20, 10), 3);
    const AviFixtures::Probe probe = AviFixtures::ProbeVideo(path);
    EXPECT_EQ(probe.Frames, 3);
    EXPECT_EQ(probe.FrameRate, "10/1");
    // The first file held 20 frames of 3600 bytes each; this bound is three such frames. It holds
    // only if the second, smaller file replaced the first rather than being appended to it.
    EXPECT_LT(QFileInfo(path).size(), 40 * 30 * 3 * 3);
}

// The new file is written under a temporary name beside the old one, which
// stays as it was until the new file is complete; the new file then has the
// permissions of any new file.
TEST(AviWriterRaw, EarlierFileStaysUntilTheNewOneIsComplete)
{
    AviFixtures fixtures;
    const QString path = fixtures.Path("kept.avi");
    fixtures.WriteBytes("kept.avi", "an earlier export");
    // With umask 022, a newly created file gets mode 0666 & ~022 = 0644, which is checked below.
    // The old mask is saved and put back after Close.
    const mode_t mask = ::umask(022);
    TAviWriter writer;
    writer.StartStream(path, 1, 25, 0, 16, 12);
    for (int n = 0; n < 3; ++n)
        writer.AddBmpToStream(Scene(16, 12, n), n);
    // While frames are still going in, the file at the final name keeps its earlier contents.
    EXPECT_EQ(FileContents(path), "an earlier export");
    const QStringList parts = PartFilesIn(fixtures.Path(""));
    ASSERT_EQ(parts.size(), 1);
    // The temporary file is hidden by its leading dot and ends in six letters or digits.
    EXPECT_TRUE(QRegularExpression("^\\.kept\\.avi\\.part-[A-Za-z0-9]{6}$").match(parts[0]).hasMatch())
        << qPrintable(parts[0]);
    writer.Close();
    ::umask(mask);

    EXPECT_EQ(AviFixtures::ProbeVideo(path).Frames, 3);
    EXPECT_TRUE(PartFilesIn(fixtures.Path("")).isEmpty());
    struct stat info
    {
    };
    ASSERT_EQ(::stat(QFile::encodeName(path).constData(), &info), 0);
    EXPECT_EQ(info.st_mode & 07777, 0644u);

    // A stream closed before any frame is no AVI file: nothing takes the name.
    writer.StartStream(path, 1, 25, 0, 16, 12);
    writer.Close();
    EXPECT_EQ(AviFixtures::ProbeVideo(path).Frames, 3);
    EXPECT_TRUE(PartFilesIn(fixtures.Path("")).isEmpty());
}

// A disk that fills up, while frames go in or while the index is written at
// the end, fails with the system's reason; the unfinished file is removed and
// the earlier file of that name stays.
TEST(AviWriterRaw, FullDiskFailsAndKeepsTheEarlierFile)
{
    AviFixtures fixtures;
    const QString path = fixtures.Path("full.avi");
    // Over a megabyte, well beyond the 256 KiB that the file's buffer holds
    // before it writes.
    const QSize size(160, 120);
    // Each frame of 160x120 at 3 bytes per pixel is 57600 bytes, so 20 frames are about 1.15 MB.
    const int frames = 20;
    TAviWriter writer;
    WriteScenes(writer, path, 1, 25, 0, size, frames);
    const qint64 complete = QFileInfo(path).size();
    const QByteArray earlier = FileContents(path);

    struct Case
    {
        const char* what;
        qint64 room;
        bool framesFail;
    };
    // Half the complete size fails partway through the frames. One byte less than the complete
    // size lets every frame in, so the failure comes from Close.
    const Case cases[] = {
        {"full while adding frames", complete / 2, true},
        {"full while writing the index", complete - 1, false},
    };
    for (const Case& c : cases) {
        std::string message;
        {
            // The limit lasts only for this block, so it no longer applies when the checks below
            // read the file.
            const TFileSizeLimit limit(rlim_t(c.room));
            writer.StartStream(path, 1, 25, 0, size.width(), size.height());
            try {
                for (int n = 0; n < frames; ++n)
                    writer.AddBmpToStream(Scene(size.width(), size.height(), n), n);
                message = "frames went in; " + MessageOf([&] { writer.Close(); });
            } catch (const std::runtime_error& e) {
                message = e.what();
                // After AddBmpToStream throws, Close is still needed to end the stream and remove
                // the temporary file. That Close is expected not to throw again.
                writer.Close(); // the failure was told; the file goes quietly
            }
        }
        const std::string expected = c.framesFail ? "Failed to add frame to AVI. File too large"
                                                  : "frames went in; Failed to add frame to AVI. File too large";
        EXPECT_EQ(message, expected) << c.what;
        // In both cases the earlier file must still hold exactly its original bytes.
        EXPECT_EQ(FileContents(path), earlier) << c.what;
        EXPECT_TRUE(PartFilesIn(fixtures.Path("")).isEmpty()) << c.what;
    }
}

// A file left open is finished, not lost, by the next StartStream and by the
// writer's end.
TEST(AviWriterRaw, FileLeftOpenIsFinished)
{
    AviFixtures fixtures;
    const QString first = fixtures.Path("first.avi");
    const QString second = fixtures.Path("second.avi");
    {
        TAviWriter writer;
        writer.StartStream(first, 1, 25, 0, 16, 12);
        writer.AddBmpToStream(Scene(16, 12, 0), 0);
        // Calling StartStream while the first file is still open must finish that file with its
        // one frame. The writer's destructor at the end of the block must finish the second file.
        writer.StartStream(second, 1, 25, 0, 16, 12);
        for (int n : {0, 1})
            writer.AddBmpToStream(Scene(16, 12, n), n);
    }
    EXPECT_EQ(AviFixtures::ProbeVideo(first).Frames, 1);
    EXPECT_EQ(AviFixtures::ProbeVideo(second).Frames, 2);
}

TEST(AviWriterCompressors, ListStartsWithNoCompressionThenCodeAndName)
{
    TAviWriter writer;
    // The list starts with an entry, so the checks below show that GetCompressorList replaces what
    // was there instead of appending to it.
    QStringList list{"left over"};
    writer.GetCompressorList(list);
    ASSERT_FALSE(list.isEmpty());
    EXPECT_EQ(list.first(), "No Compression");
    // The encoders every FFmpeg build has come in this order.
    EXPECT_GE(list.indexOf("FMP4 mpeg4"), 2);
    EXPECT_EQ(list.indexOf("MJPG mjpeg"), 1);
    EXPECT_GT(list.indexOf("FFV1 ffv1"), list.indexOf("FMP4 mpeg4"));
    for (const QString& entry : list.mid(1)) {
        SCOPED_TRACE(entry.toStdString());
        EXPECT_TRUE(QRegularExpression("^[0-9A-Z]{4} \\S+$").match(entry).hasMatch());
        // The four characters before the space are the code that SetCompression takes, and FourCC
        // reports the same code back.
        EXPECT_NO_THROW(writer.SetCompression(entry.left(4), 640, 480));
        EXPECT_EQ(writer.FourCC(), entry.left(4));
    }
}

TEST(AviWriterCompressors, SetCompressionFailsForCodesWithoutEncoder)
{
    TAviWriter writer;
    // Only the first four characters count, so the extra text after MJPG is ignored.
    writer.SetCompression("MJPG-extra", 320, 240);
    EXPECT_EQ(writer.FourCC(), "MJPG");
    // The refused cases are an unknown code, a zero width, and a lowercase code with a negative
    // width.
    const std::pair<QString, QSize> refused[] = {{"ZZZZ", {640, 480}}, {"FMP4", {0, 480}}, {"mjpg", {-4, 480}}};
    for (const auto& [code, size] : refused) {
        // A valid code is set before each refused attempt, so the check below shows that a failed
        // SetCompression clears the code already set.
        writer.SetCompression("MJPG", 320, 240);
        EXPECT_EQ(MessageOf([&] { writer.SetCompression(code, size.width(), size.height()); }),
                  ("No compressor for " + code + " available").toStdString());
        EXPECT_TRUE(writer.FourCC().isEmpty());
    }
    // An empty code is not an error here; it clears the code without throwing.
    writer.SetCompression("", 640, 480);
    EXPECT_TRUE(writer.FourCC().isEmpty());
}

struct CompressedCase
{
    const char* FourCC;
    const char* CodecName;
    // The largest mean per-channel difference allowed after decoding; 0 for the lossless encoders.
    double MeanTolerance;
};

class AviWriterCompressed : public ::testing::TestWithParam<CompressedCase>
{
};

// Each compressor's file plays in ffmpeg and in our reader with the right
// codec, rate, count and pictures (exact for the lossless ones).
TEST_P(AviWriterCompressed, FilesReadBack)
{
    const CompressedCase& c = GetParam();
    const QSize size(64, 48);
    AviFixtures fixtures;
    const QString path = fixtures.Path("compressed.avi");
    TAviWriter writer;
    writer.SetCompression(c.FourCC, size.width(), size.height());
    WriteScenes(writer, path, 1, 25, 10000, size, 10);

    const AviFixtures::Probe probe = AviFixtures::ProbeVideo(path);
    EXPECT_EQ(probe.CodecName, c.CodecName);
    // The FourCC written into the file must be exactly the code that was requested.
    EXPECT_EQ(probe.CodecTag, c.FourCC);
    EXPECT_EQ(probe.FrameRate, "25/1");
    EXPECT_EQ(probe.Frames, 10);
    TAviReader reader;
    reader.Open(path);
    ASSERT_EQ(reader.FrameCount(), 10);
    // The first frame, the last frame and one in between are checked.
    for (int n : {0, 9, 4})
        EXPECT_LE(MeanChannelDifference(reader.GetFrame(n), Scene(size.width(), size.height(), n)), c.MeanTolerance)
            << n;
}

INSTANTIATE_TEST_SUITE_P(Codes, AviWriterCompressed,
                         ::testing::Values(CompressedCase{"MJPG", "mjpeg", 3}, CompressedCase{"FMP4", "mpeg4", 3},
                                           CompressedCase{"XVID", "mpeg4", 3}, CompressedCase{"H264", "h264", 3},
                                           CompressedCase{"MP43", "msmpeg4v3", 3}, CompressedCase{"FFV1", "ffv1", 0},
                                           CompressedCase{"HFYU", "huffyuv", 0}),
                         [](const auto& info) { return std::string(info.param.FourCC); });

// Quality 0..10000 reaches each lossy encoder: the best quality makes the larger file.
TEST(AviWriterQuality, BetterQualityMakesLargerFiles)
{
    AviFixtures fixtures;
    TAviWriter writer;
    const QSize size(160, 120);
    for (const char* code : {"MJPG", "FMP4", "XVID", "H264"}) {
        SCOPED_TRACE(code);
        writer.SetCompression(code, size.width(), size.height());
        WriteScenes(writer, fixtures.Path("low.avi"), 1, 25, 0, size, 5);
        WriteScenes(writer, fixtures.Path("high.avi"), 1, 25, 10000, size, 5);
        // The highest quality must give more than twice the payload of the lowest quality for
        // every lossy encoder.
        EXPECT_GT(AviFixtures::PayloadBytes(fixtures.Path("high.avi")),
                  AviFixtures::PayloadBytes(fixtures.Path("low.avi")) * 2);
    }
}

TEST(AviWriterErrors, MessagesOfFailedSteps)
{
    AviFixtures fixtures;
    TAviWriter writer;
    const QString path = fixtures.Path("errors.avi");
    // The message carries the path and the system's reason for failing to create the file.
    EXPECT_EQ(MessageOf([&] { writer.StartStream(fixtures.Path("no/such/folder/x.avi"), 1, 25, 0, 8, 8); }),
              ("Failed to create AVI video file " + fixtures.Path("no/such/folder/x.avi") + ". No such file or directory")
                  .toStdString());
    writer.Close();
    // A scale of 0 makes stream creation fail.
    EXPECT_EQ(MessageOf([&] { writer.StartStream(path, 0, 25, 0, 8, 8); }), "Failed to create AVI video stream");
    writer.Close();

    const QRegularExpression addFailed("^Failed to add frame to AVI\\. Invalid argument$");
    // The stream is started without a compressor, since none was set on this writer.
    writer.StartStream(path, 1, 25, 0, 8, 8);
    EXPECT_EQ(MessageOf([&] { writer.AddBmpToStream(QImage(), 0); }), "Invalid bitmap");
    // Frame 0 must set the format first.
    EXPECT_TRUE(addFailed.match(QString::fromStdString(MessageOf([&] { writer.AddBmpToStream(Scene(8, 8, 1), 1); })))
                    .hasMatch());
    writer.AddBmpToStream(Scene(8, 8, 0), 0);
    // Frame 0 again, and a picture wider than the one frame 0 set, are both refused. Neither of
    // them counts toward the file.
    const std::pair<QImage, int> refused[] = {{Scene(8, 8, 0), 0}, {Scene(16, 8, 1), 1}};
    for (const auto& [image, frame] : refused)
        EXPECT_TRUE(
            addFailed.match(QString::fromStdString(MessageOf([&] { writer.AddBmpToStream(image, frame); }))).hasMatch())
            << frame;
    writer.AddBmpToStream(Scene(8, 8, 1), 1);
    writer.Close();
    // Only the two accepted frames, 0 and 1, are in the file.
    EXPECT_EQ(AviFixtures::ProbeVideo(path).Frames, 2);
}

// A gap in the frame numbers leaves empty chunks that repeat the picture before.
TEST(AviWriterRaw, SkippedFrameNumbersRepeatThePictureBefore)
{
    AviFixtures fixtures;
    const QString path = fixtures.Path("gap.avi");
    TAviWriter writer;
    writer.StartStream(path, 1, 25, 0, 16, 12);
    for (int n : {0, 1, 4})
        writer.AddBmpToStream(Scene(16, 12, n), n);
    writer.Close();
    TAviReader reader;
    reader.Open(path);
    ASSERT_EQ(reader.FrameCount(), 5);
    // Frames 2 and 3 were never added, so they show frame 1 again.
    const int shows[] = {0, 1, 1, 1, 4};
    for (int n = 0; n < 5; ++n)
        EXPECT_EQ(MaxChannelDifference(reader.GetFrame(n), Scene(16, 12, shows[n])), 0) << n;
}

} // namespace
