/*
 * Tests how a CSV list of exports is turned into one set of export options per row, and which
 * malformed lists it refuses. Parse feeds text straight to TExportBatchList::Parse with a fixed
 * list name and folder; Read instead loads a file and resolves paths against that file's own
 * folder. Refusal turns a thrown std::runtime_error into its message, so each case compares exact
 * text. After parsing, a list is also checked as a whole: RequireOutputs, RefuseOutput against
 * further outputs, and Slice by row number.
 */
#include "core/TExportBatchList.h"
#include "core/TOptionParser.h"

#include <QTemporaryDir>

#include <functional>

#include <gtest/gtest.h>

namespace {

// Relative paths in every list below resolve against this folder, so "p01.eyd" becomes
// "/study/p01.eyd".
const QDir Study(QStringLiteral("/study"));

// Every list here is named list.csv, which is why each refusal begins "list.csv" and why writing
// /study/list.csv is refused as the list itself.
TExportBatchList Parse(const QString& text)
{
    return TExportBatchList::Parse(text, QStringLiteral("list.csv"), Study);
}

// "(accepted)" marks a list that parsed without throwing; only std::runtime_error is caught, so
// any other exception escapes and fails the test.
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
    // The trailing blank line makes no row, so only the two data lines remain.
    ASSERT_EQ(list.Rows().size(), 2u);

    const TExportBatchList::TRow& first = list.Rows()[0];
    EXPECT_EQ(first.Number, 1);
    EXPECT_EQ(first.Line, 2);
    const TExportOptions& o = first.Options;
    EXPECT_EQ(o.Recording.EyedatFilename, "/study/p01.eyd");
    // The spaces around " out/p01.avi " are dropped before the path is resolved.
    EXPECT_EQ(o.Output, "/study/out/p01.avi");
    EXPECT_TRUE(o.Recording.VideoChosen);
    EXPECT_FALSE(o.Recording.BitmapChosen);
    EXPECT_EQ(o.Recording.AVIVideoFilename, "/study/p01.avi");
    EXPECT_EQ(o.Recording.EyedatSize, QSize(2600, 2400));
    EXPECT_EQ(o.Recording.PlayerSize, QSize(800, 600));
    // "2000-6000" both turns the range on and gives its two ends in milliseconds.
    EXPECT_TRUE(o.SelectedRange);
    EXPECT_EQ(o.RangeStart, 2000);
    EXPECT_EQ(o.RangeEnd, 6000);
    EXPECT_EQ(o.FrameRate, 25);
    EXPECT_EQ(o.Codec, "MJPG");
    // The test expects the cell "low" to read as a Quality of 2000, as the single export reads it.
    EXPECT_EQ(o.Quality, 2000);
    EXPECT_TRUE(o.Timecode);
    EXPECT_FALSE(o.Fixations);

    // Empty cells take the single export's defaults.
    const TExportBatchList::TRow& second = list.Rows()[1];
    EXPECT_EQ(second.Line, 3);
    const TExportOptions defaults;
    const TExportOptions& d = second.Options;
    // A doubled quote inside a quoted cell reads as one quote, and the quoted comma stays in the
    // cell; an absolute path is not moved under /study.
    EXPECT_EQ(d.Recording.EyedatFilename, "/data/p,02 \"b\".eyd");
    EXPECT_EQ(d.Output, "/out/p02");
    EXPECT_FALSE(d.Recording.VideoChosen);
    EXPECT_TRUE(d.Recording.BitmapChosen);
    // "../pictures/shelf.png" from /study becomes "/pictures/shelf.png", so the joined path is
    // also cleaned of "..".
    EXPECT_EQ(d.Recording.BitmapFilename, "/pictures/shelf.png");
    EXPECT_EQ(d.Recording.EyedatSize, defaults.Recording.EyedatSize);
    EXPECT_EQ(d.Recording.PlayerSize, defaults.Recording.PlayerSize);
    EXPECT_FALSE(d.SelectedRange);
    // An empty fps cell leaves FrameRate zero.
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
    // One valid cell per column; the ASSERT below makes a newly declared column without a sample
    // fail here rather than go untested.
    const QHash<QString, QString> samples{{"video", "/study/scene.avi"},
                                          {"picture", "/study/shelf.png"},
                                          {"eyedat_size", "2600x2400"},
                                          {"player_size", "320x240"},
                                          {"range", "100-900"},
                                          {"video_offset_ms", "-1500"},
                                          {"fps", "25"},
                                          {"codec", "MJPG"},
                                          {"quality", "very high"},
                                          {"timecode", "yes"},
                                          {"fixations", "yes"}};
    for (const TOption<TExportOptions>& option : TExportOptions::Options()) {
        // Options with no column are command-line only, and those with a nonempty Missing are left
        // out of this comparison.
        if (option.Column.isEmpty() || !option.Missing.isEmpty())
            continue;
        SCOPED_TRACE(option.Column.toStdString());
        ASSERT_TRUE(samples.contains(option.Column)) << "no sample for the column";
        const QString cell = samples[option.Column];
        TExportOptions given;
        // Recording first, then --export with its output, then the option's own flag; a switch
        // takes no value, so the cell is added only for other kinds.
        QStringList arguments{"/study/a.eyd", "--export", "/study/a.avi", option.Name};
        if (option.Kind != TOptionDeclaration::Switch)
            arguments << cell;
        TOptionParser::Parse(arguments, TExportOptions::Options(), given);
        // A sample equal to the defaults would let the comparison below pass without the column
        // being read at all.
        EXPECT_NE(given, TExportOptions());
        // Both sides name a.eyd and a.avi, relative in the list and under /study on the command
        // line, so the whole options can be compared, paths included.
        EXPECT_EQ(Parse("recording,output," + option.Column + "\na.eyd,a.avi," + cell).Rows()[0].Options, given);
    }
    // A switch column also accepts "no" and leaves the option off.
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
        {"output\na.avi", "list.csv line 1, column recording is missing; every list needs the column recording."},
        {"recording,output,speed\na.eyd,a.avi,2",
         "list.csv line 1, column speed is not a column of the list; the columns are recording, output, video, "
         "picture, eyedat_size, player_size, range, video_offset_ms, fps, codec, quality, timecode, fixations, "
         "name, aois, fixations_csv, events_csv, quality_csv, heatmap, aoi_metrics."},
        {"recording,output,\na.eyd,a.avi,", "list.csv line 1, column 3 is not a column of the list; the columns are "
                                            "recording, output, video, picture, eyedat_size, player_size, range, "
                                            "video_offset_ms, fps, codec, quality, timecode, fixations, name, "
                                            "aois, fixations_csv, events_csv, quality_csv, heatmap, aoi_metrics."},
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
        // The analyses are outputs like the video, and the list itself is read.
        {"recording,events_csv\na.eyd,e.csv\nb.eyd,./e.csv",
         "list.csv line 3, column events_csv: /study/e.csv is written by line 2 already."},
        {"recording,fixations_csv,events_csv\na.eyd,x.csv,x.csv",
         "list.csv line 2, column events_csv: /study/x.csv is written by line 2 already."},
        {"recording,quality_csv\na.eyd,b.eyd\nb.eyd,", "list.csv line 2, column quality_csv: /study/b.eyd is read by "
                                                       "line 3."},
        {"recording,heatmap\na.eyd,list.csv", "list.csv line 2, column heatmap: /study/list.csv is the list itself."},
        // A row's areas are read like its recording.
        {"recording,aois,heatmap\na.eyd,,a.png\nb.eyd,a.aois.json,a.aois.json",
         "list.csv line 3, column heatmap: /study/a.aois.json is read by line 3."},
        {"recording,video_offset_ms\na.eyd,90000000", "list.csv line 2, column video_offset_ms expects a whole number of "
                                                     "milliseconds from -86400000 to 86400000, not '90000000'."},
    };
    // The list text is streamed after a failure so the case that differs can be seen.
    for (const Case& c : cases)
        EXPECT_EQ(Refusal(c.list), c.message) << c.list;
}

// For checks made after parsing, such as RequireOutputs and RefuseOutput, which take no list text.
QString Refusal(const std::function<void()>& check)
{
    try {
        check();
    } catch (const std::runtime_error& e) {
        return QString::fromUtf8(e.what());
    }
    return QStringLiteral("(accepted)");
}

// A row of a study names its participant and the analyses it writes, with or
// without a video; a list for a group may name no output at all.
TEST(ExportBatchListTest, StudyColumnsNameTheParticipantAndTheAnalyses)
{
    const TExportBatchList list =
        Parse("recording,name,video_offset_ms,fixations_csv,events_csv,quality_csv,heatmap,output,aois,aoi_metrics\n"
              "p01.eyd,Anna,-250,out/f1.csv,out/e1.csv,out/q1.csv,out/h1.png,,areas.json,out/a1.csv\n"
              "sub/p02 x.eyd,,,,,,,,,\n"
              "p03.eyd,,,,e3.csv,,,v3,,\n");
    const TExportBatchList::TRow& anna = list.Rows()[0];
    // The name cell is used when given; the unnamed row below falls back to the recording's base
    // name, "sub/p02 x.eyd" giving "p02 x".
    EXPECT_EQ(anna.Name(), "Anna");
    EXPECT_EQ(anna.Options.VideoOffset, -250);
    const TStudyColumns expected{"Anna",
                                 "/study/out/f1.csv",
                                 "/study/out/e1.csv",
                                 "/study/out/q1.csv",
                                 "/study/out/h1.png",
                                 "/study/out/a1.csv",
                                 "/study/areas.json"};
    EXPECT_EQ(anna.Study, expected);
    const auto outputs = [](const TExportBatchList::TRow& row) {
        QStringList named;
        for (const TStudyColumns::TOutput& output : row.Outputs())
            named << output.Column + "=" + output.File;
        return named;
    };
    // The outputs come in a fixed order, video output first and then the analyses, not in the
    // header's order; Anna's empty output cell adds none.
    EXPECT_EQ(outputs(anna), (QStringList{"fixations_csv=/study/out/f1.csv", "events_csv=/study/out/e1.csv",
                                          "quality_csv=/study/out/q1.csv", "heatmap=/study/out/h1.png",
                                          "aoi_metrics=/study/out/a1.csv"}));
    // Inputs are the recording and the areas file, the files that no output of any row may
    // overwrite.
    EXPECT_EQ(anna.Inputs(), (QStringList{"/study/p01.eyd", "/study/areas.json"}));
    EXPECT_EQ(anna.Study.AreasFile(anna.Options.Recording.EyedatFilename), "/study/areas.json");

    const TExportBatchList::TRow& unnamed = list.Rows()[1];
    EXPECT_EQ(unnamed.Name(), "p02 x");
    EXPECT_EQ(unnamed.Options.VideoOffset, 0);
    EXPECT_TRUE(outputs(unnamed).isEmpty());
    // No areas named, and no file of them beside the recording.
    EXPECT_EQ(unnamed.Study.AreasFile(unnamed.Options.Recording.EyedatFilename), "");
    EXPECT_EQ(outputs(list.Rows()[2]), (QStringList{"output=/study/v3.avi", "events_csv=/study/e3.csv"}));

    EXPECT_EQ(Refusal([&] { list.RequireOutputs(); }),
              "list.csv line 3 names no file to write; give it output, fixations_csv, events_csv, quality_csv, "
              "heatmap or aoi_metrics.");
    // A further output, such as the summary, is checked against the whole list.
    const std::pair<QString, QString> further[] = {
        {"/study/out/../out/e1.csv", "--summary: /study/out/../out/e1.csv is written by line 2 already."},
        {"/study/v3.avi", "--summary: /study/v3.avi is written by line 4 already."},
        {"/study/sub/p02 x.eyd", "--summary: /study/sub/p02 x.eyd is read by line 3."},
        {"/study/areas.json", "--summary: /study/areas.json is read by line 2."},
        {"/study/list.csv", "--summary: /study/list.csv is the list itself."},
        {"/study/summary.csv", "(accepted)"},
    };
    // Each file is compared after its path is cleaned, against every row's outputs and inputs and
    // the list itself, and the second argument starts the message.
    for (const auto& [file, message] : further)
        EXPECT_EQ(Refusal([&] { list.RefuseOutput(file, "--summary"); }), message);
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
    // Both bounds are row numbers counted from 1 and included, so 2 to 3 gives two rows.
    EXPECT_EQ(numbers(list.Slice(2, 3)), (std::vector<int>{2, 3}));
    EXPECT_EQ(list.Slice(3, 3)[0].Options.Recording.EyedatFilename, "/study/3.eyd");
    // A scheduler's last slice may reach past the end.
    EXPECT_EQ(numbers(list.Slice(3, 10)), (std::vector<int>{3, 4}));
    // A start past the last row, a start of zero and a reversed range are each refused, and the
    // message gives the rows the list does have.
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
    // Read resolves paths against the list file's own folder, here the temporary study folder, not
    // against /study.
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

    // Both a file that does not exist and a folder fail to open, and the message begins with the
    // path as it was given.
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
