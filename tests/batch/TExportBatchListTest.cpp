#include "core/TExportBatchList.h"
#include "core/TOptionParser.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

const QDir Study(QStringLiteral("/study"));

TExportBatchList Parse(const QString& text)
{
    return TExportBatchList::Parse(text, QStringLiteral("list.csv"), Study);
}

QString Refusal(const QString& text)
{
    try {
        Parse(text);
    } catch (const std::runtime_error& e) {
        return QString::fromUtf8(e.what());
    }
    return QStringLiteral("(accepted)");
}

TEST(ExportBatchListTest, EachRowIsTheOptionsOfOneExport)
{
    // As a spreadsheet saves it: a byte order mark, CRLF, a quoted cell with a
    // comma and a quote, a blank line at the end.
    const TExportBatchList list =
        Parse(QString(QChar(0xFEFF)) +
              "Recording,output,video,picture,eyedat_size,player_size,range,fps,codec,quality,timecode,fixations\r\n"
              "p01.eyd, out/p01.avi ,p01.avi,,2600x2400,800x600,2000-6000,25,MJPG,low,yes,No\r\n"
              "\"/data/p,02 \"\"b\"\".eyd\",/out/p02,,../pictures/shelf.png,,,,,,,,\r\n"
              "\r\n");
    ASSERT_EQ(list.Rows().size(), 2u);

    const TExportBatchList::TRow& first = list.Rows()[0];
    EXPECT_EQ(first.Number, 1);
    EXPECT_EQ(first.Line, 2);
    const TExportOptions& o = first.Options;
    EXPECT_EQ(o.Recording.EyedatFilename, "/study/p01.eyd");
    EXPECT_EQ(o.Output, "/study/out/p01.avi");
    EXPECT_TRUE(o.Recording.VideoChosen);
    EXPECT_FALSE(o.Recording.BitmapChosen);
    EXPECT_EQ(o.Recording.AVIVideoFilename, "/study/p01.avi");
    EXPECT_EQ(o.Recording.EyedatSize, QSize(2600, 2400));
    EXPECT_EQ(o.Recording.PlayerSize, QSize(800, 600));
    EXPECT_TRUE(o.SelectedRange);
    EXPECT_EQ(o.RangeStart, 2000);
    EXPECT_EQ(o.RangeEnd, 6000);
    EXPECT_EQ(o.FrameRate, 25);
    EXPECT_EQ(o.Codec, "MJPG");
    EXPECT_EQ(o.Quality, 2000);
    EXPECT_TRUE(o.Timecode);
    EXPECT_FALSE(o.Fixations);

    // Empty cells take the single export's defaults.
    const TExportBatchList::TRow& second = list.Rows()[1];
    EXPECT_EQ(second.Line, 3);
    const TExportOptions defaults;
    const TExportOptions& d = second.Options;
    EXPECT_EQ(d.Recording.EyedatFilename, "/data/p,02 \"b\".eyd");
    EXPECT_EQ(d.Output, "/out/p02");
    EXPECT_FALSE(d.Recording.VideoChosen);
    EXPECT_TRUE(d.Recording.BitmapChosen);
    EXPECT_EQ(d.Recording.BitmapFilename, "/pictures/shelf.png");
    EXPECT_EQ(d.Recording.EyedatSize, defaults.Recording.EyedatSize);
    EXPECT_EQ(d.Recording.PlayerSize, defaults.Recording.PlayerSize);
    EXPECT_FALSE(d.SelectedRange);
    EXPECT_FALSE(d.FrameRate);
    EXPECT_TRUE(d.Codec.isEmpty());
    EXPECT_EQ(d.Quality, defaults.Quality);
    EXPECT_FALSE(d.Timecode);
    EXPECT_FALSE(d.Fixations);
}

// A cell gives what its option gives on the command line, so a column added
// to the export's options is read alike in both places.
TEST(ExportBatchListTest, EachColumnIsReadAsItsOptionOfTheExport)
{
    // The AOI file is read with its cell, so it is a real one.
    QTemporaryDir dir;
    const QString aois = dir.filePath("a.aois.json");
    QFile file(aois);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(R"({"version": 1, "aois": []})");
    file.close();
    // Columns that need another one given with them.
    const QHash<QString, QPair<QString, QString>> with{{"aoi_metrics", {"aois", aois}}};
    const QHash<QString, QString> samples{{"aois", aois},
                                          {"aoi_metrics", "/study/a.csv"},
                                          {"video", "/study/scene.avi"},
                                          {"picture", "/study/shelf.png"},
                                          {"eyedat_size", "2600x2400"},
                                          {"player_size", "320x240"},
                                          {"range", "100-900"},
                                          {"fps", "25"},
                                          {"codec", "MJPG"},
                                          {"quality", "very high"},
                                          {"timecode", "yes"},
                                          {"fixations", "yes"}};
    for (const TOption<TExportOptions>& option : TExportOptions::Options()) {
        if (option.Column.isEmpty() || !option.Missing.isEmpty())
            continue;
        SCOPED_TRACE(option.Column.toStdString());
        ASSERT_TRUE(samples.contains(option.Column)) << "no sample for the column";
        const QString cell = samples[option.Column];
        TExportOptions given;
        QStringList arguments{"/study/a.eyd", "--export", "/study/a.avi", option.Name};
        if (option.Kind != TOptionDeclaration::Switch)
            arguments << cell;
        QString header = "recording,output," + option.Column;
        QString row = "a.eyd,a.avi," + cell;
        if (with.contains(option.Column)) {
            const auto& [column, value] = with[option.Column];
            arguments << "--" + column << value;
            header += "," + column;
            row += "," + value;
        }
        TOptionParser::Parse(arguments, TExportOptions::Options(), given);
        EXPECT_NE(given, TExportOptions());
        EXPECT_EQ(Parse(header + "\n" + row).Rows()[0].Options, given);
    }
    EXPECT_EQ(Parse("recording,output,timecode\na.eyd,a.avi,no").Rows()[0].Options.Timecode, false);
}

TEST(ExportBatchListTest, RefusesAMalformedListNamingTheLineAndColumn)
{
    struct Case
    {
        const char* list;
        const char* message;
    };
    const Case cases[] = {
        {"", "list.csv line 1 should name the columns, such as recording,output."},
        {"recording,output\n\n", "list.csv has no rows under its header."},
        {"output\na.avi", "list.csv line 1, column recording is missing; every list needs the columns recording and "
                          "output."},
        {"recording,output,speed\na.eyd,a.avi,2",
         "list.csv line 1, column speed is not a column of the list; the columns are recording, output, video, "
         "picture, eyedat_size, player_size, range, fps, codec, quality, timecode, fixations, aois, aoi_metrics."},
        {"recording,output,\na.eyd,a.avi,", "list.csv line 1, column 3 is not a column of the list; the columns are "
                                            "recording, output, video, picture, eyedat_size, player_size, range, fps, "
                                            "codec, quality, timecode, fixations, aois, aoi_metrics."},
        {"recording,output,FPS,fps\na.eyd,a.avi,1,2", "list.csv line 1, column fps is named twice."},
        {"recording,output\na.eyd,a.avi\nb.eyd", "list.csv line 3 has 1 cells, but the header names 2 columns."},
        {"recording,output\na.eyd,a.avi\nb.eyd,\"b,avi\",x", "list.csv line 3 has 3 cells, but the header names 2 "
                                                             "columns."},
        {"output,recording\na.avi,  ", "list.csv line 2, column recording needs a value."},
        {"recording,output,fps\na.eyd,a.avi,0",
         "list.csv line 2, column fps expects a whole number of frames per second from 1 to 60, not '0'."},
        {"recording,output,range\na.eyd,a.avi,6000-2000",
         "list.csv line 2, column range expects START-END in milliseconds with START before END, not '6000-2000'."},
        {"recording,output,player_size\na.eyd,a.avi,2001x10",
         "list.csv line 2, column player_size expects WIDTHxHEIGHT with whole numbers from 1 to 2000, not "
         "'2001x10'."},
        {"recording,output,eyedat_size\na.eyd,a.avi,0x10",
         "list.csv line 2, column eyedat_size expects WIDTHxHEIGHT with whole numbers from 1 to 5000, not '0x10'."},
        {"recording,output,codec\na.eyd,a.avi,MJPEG",
         "list.csv line 2, column codec expects a four-character code such as MJPG, not 'MJPEG'."},
        {"recording,output,quality\na.eyd,a.avi,best",
         "list.csv line 2, column quality expects Highest, \"Very High\", High, Medium or Low, not 'best'."},
        {"recording,output,fixations\na.eyd,a.avi,1", "list.csv line 2, column fixations expects yes or no, not '1'."},
        {"recording,output,video,picture\na.eyd,a.avi,a.mp4,a.png",
         "list.csv line 2, column picture: give either a video or a picture."},
        {"recording,output\n\"a.eyd,a.avi", "list.csv line 2, column recording: the quoted cell has no closing quote."},
        {"recording,output\n\"a\".eyd,a.avi", "list.csv line 2, column recording: text follows the closing quote."},
        {"recording,output\na.eyd,a\"b\".avi", "list.csv line 2, column output: a quote may only begin a cell."},
        // The jobs run side by side: no two write one file, none writes what another reads.
        {"recording,output\na.eyd,out/x.avi\n\nb.eyd,out/../out/x",
         "list.csv line 4, column output: /study/out/x.avi is written by line 2 already."},
        {"recording,output,video\na.eyd,a.avi,scene.avi\nb.eyd,scene.avi,",
         "list.csv line 3, column output: /study/scene.avi is read by line 2."},
        {"recording,output,video\na.eyd,a.avi,\nb.eyd,scene,scene.avi",
         "list.csv line 3, column output: /study/scene.avi is read by line 3."},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Refusal(c.list), c.message) << c.list;
}

TEST(ExportBatchListTest, SlicesRowsCountedBelowTheHeader)
{
    const TExportBatchList list = Parse("recording,output\n1.eyd,1.avi\n2.eyd,2.avi\n\n3.eyd,3.avi\n4.eyd,4.avi\n");
    const auto numbers = [](const std::vector<TExportBatchList::TRow>& rows) {
        std::vector<int> n;
        for (const TExportBatchList::TRow& row : rows)
            n.push_back(row.Number);
        return n;
    };
    EXPECT_EQ(numbers(list.Slice(2, 3)), (std::vector<int>{2, 3}));
    EXPECT_EQ(list.Slice(3, 3)[0].Options.Recording.EyedatFilename, "/study/3.eyd");
    // A scheduler's last slice may reach past the end.
    EXPECT_EQ(numbers(list.Slice(3, 10)), (std::vector<int>{3, 4}));
    for (const auto& [first, last] : {std::pair{5, 6}, std::pair{0, 2}, std::pair{3, 2}}) {
        try {
            list.Slice(first, last);
            ADD_FAILURE() << first << "-" << last;
        } catch (const std::runtime_error& e) {
            EXPECT_EQ(QString::fromUtf8(e.what()),
                      QString("The list has rows 1 to 4, so it has no rows %1-%2.").arg(first).arg(last));
        }
    }
}

TEST(ExportBatchListTest, ReadsPathsFromTheListsFolder)
{
    QTemporaryDir dir;
    ASSERT_TRUE(QDir(dir.path()).mkpath("study"));
    const QString path = dir.filePath("study/list.csv");
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("recording,output\nrec/a.eyd,a.avi\n");
    file.close();
    const TExportBatchList list = TExportBatchList::Read(path);
    EXPECT_EQ(list.Rows()[0].Options.Recording.EyedatFilename, dir.filePath("study/rec/a.eyd"));
    EXPECT_EQ(list.Rows()[0].Options.Output, dir.filePath("study/a.avi"));

    for (const QString& unreadable : {dir.filePath("missing.csv"), dir.filePath("study")}) {
        try {
            TExportBatchList::Read(unreadable);
            ADD_FAILURE() << qPrintable(unreadable);
        } catch (const std::runtime_error& e) {
            EXPECT_TRUE(QString::fromUtf8(e.what()).startsWith("Cannot open file " + unreadable + ". ")) << e.what();
        }
    }
}

} // namespace
