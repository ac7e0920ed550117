/*
 * Checks TAoiFile's JSON format for areas of interest. Format and Parse must round-trip byte for
 * byte, including key order, number spelling and keys the reader does not know. Parse must throw
 * std::runtime_error with a message naming the file and the place of each kind of bad input, and
 * Load and Save must handle missing, damaged, oversized and unwritable files without leaving stray
 * files.
 */
#include "core/TAoiFile.h"
#include "tests/aoi/AoiFixtures.h"
#include "tests/support/FileChecks.h"
#include "tests/support/TFileSizeLimit.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {
using S = TAoiShape;

// The one-area file in the exact layout Format writes, closing newline included, so comparing
// bytes checks the layout as well as the content.
const QByteArray Example = R"({"version": 1, "aois": [
  {"name": "sign", "color": "#ff8800", "shape": "rectangle", "hold": false,
   "keyframes": [{"time_ms": 0, "points": [[80, 80], [120, 120]]}]}]}
)";

// An ASSERT failure here returns only from this helper, not from the test; the file is closed when
// QFile leaves scope.
void WriteAll(const QString& fileName, const QByteArray& bytes)
{
    QFile file(fileName);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// Returns the thrown message, or a marker when Parse accepts the text, so a missing failure shows
// as a differing string.
std::string ParseFailure(const QByteArray& bytes)
{
    try {
        TAoiFile::Parse(bytes, "study.aois.json");
    } catch (const std::runtime_error& error) {
        return error.what();
    }
    return "(no failure)";
}

// One area's text in a file of its own.
QByteArray WithAoi(const QByteArray& aoi)
{
    // The area text is spliced in as it is, so a case can hold two areas or something that is not
    // an object.
    return R"({"version": 1, "aois": [)" + aoi + "]}";
}
} // namespace

// The two points 80, 80 and 120, 120 give bounds 40 by 40, and formatting the parsed set gives
// back the example's bytes.
TEST(AoiFile, ReadsAndWritesTheFormatAsDocumented)
{
    const TAoiSet set = TAoiFile::Parse(Example, "x");
    ASSERT_EQ(set.Count(), 1);
    const TAoi& sign = set.At(0);
    EXPECT_EQ(sign.Name(), "sign");
    EXPECT_EQ(sign.Color(), QColor(255, 136, 0));
    EXPECT_EQ(sign.Shape(), S::Rectangle);
    EXPECT_FALSE(sign.Hold());
    EXPECT_EQ(sign.OutlineAt(0).Bounds(), QRectF(80, 80, 40, 40));
    EXPECT_EQ(TAoiFile::Format(set), Example);
}

// Covers quotes escaped in a name, a non-ASCII letter written as raw UTF-8, a mixed-case colour
// written in lower case, fractional, negative and very small or large numbers, and a two-keyframe
// polygon with hold set.
TEST(AoiFile, WritesEveryShapeAndKeyframeReadablyAndReadsItBackTheSame)
{
    TAoiSet set = SetOf({Static("face, \"left\" \u00e9", Box(S::Ellipse, 10.5, 20.25, 30, 40), QColor("#0A0b0C")),
                         Moving("car",
                                {{0, Polygon({{1, 2}, {3, 4}, {5, 6}})},
                                 {1000.5, Polygon({{0.1, 1e-7}, {-3, 4}, {123456789.125, 6}})}},
                                true)});
    const QByteArray text = TAoiFile::Format(set);
    EXPECT_EQ(text, QByteArray(R"({"version": 1, "aois": [
  {"name": "face, \"left\" )") + "\xc3\xa9" + R"(", "color": "#0a0b0c", "shape": "ellipse", "hold": false,
   "keyframes": [{"time_ms": 0, "points": [[10.5, 20.25], [30, 40]]}]},
  {"name": "car", "color": "#0080ff", "shape": "polygon", "hold": true,
   "keyframes": [{"time_ms": 0, "points": [[1, 2], [3, 4], [5, 6]]},
                 {"time_ms": 1000.5, "points": [[0.1, 1e-07], [-3, 4], [123456789.125, 6]]}]}]}
)");
    const TAoiSet back = TAoiFile::Parse(text, "x");
    EXPECT_EQ(back, set);
    EXPECT_EQ(back.At(1).Keyframes()[1].Outline.Points()[0].y(), 1e-7); // not merely close
    EXPECT_EQ(TAoiFile::Format(back), text);
    // An empty set still writes the version and an empty list.
    EXPECT_EQ(TAoiFile::Format(TAoiSet()), "{\"version\": 1, \"aois\": []}\n");
}

// Unknown keys are kept on the set, on each area and on each keyframe, and written after the known
// ones; the known keys come out in their own order whatever order they were read in.
TEST(AoiFile, KeepsKeysItDoesNotKnowAtEveryLevel)
{
    const QByteArray text = R"({"aois": [{"shape": "rectangle", "name": "sign", "keyframes": [
        {"points": [[0, 0], [1, 1]], "time_ms": 0, "source": {"tracker": "edge", "score": 0.5}}],
        "owner": "maria", "tags": ["road", 2]}], "version": 1, "study": "drive"})";
    const TAoiSet set = TAoiFile::Parse(text, "x");
    EXPECT_EQ(set.Extra().value("study").toString(), "drive");
    EXPECT_EQ(set.At(0).Extra().value("owner").toString(), "maria");
    EXPECT_EQ(set.At(0).Keyframes()[0].Extra.value("source").toObject().value("score").toDouble(), 0.5);
    // Left out: the colour and hold take their defaults.
    EXPECT_EQ(set.At(0).Color(), QColor("#ff8800"));
    EXPECT_FALSE(set.At(0).Hold());

    const QByteArray saved = TAoiFile::Format(set);
    // Unknown values are written compactly with their object keys sorted: the source object comes
    // out score before tracker though it was read tracker first.
    EXPECT_EQ(saved, QByteArray(R"({"version": 1, "aois": [
  {"name": "sign", "color": "#ff8800", "shape": "rectangle", "hold": false,
   "keyframes": [{"time_ms": 0, "points": [[0, 0], [1, 1]], "source": {"score":0.5,"tracker":"edge"}}], "owner": "maria", "tags": ["road",2]}], "study": "drive"}
)"));
    // The same document as read, known keys and unknown, with the defaults written out.
    QJsonObject expected = QJsonDocument::fromJson(text).object();
    QJsonArray aois = expected["aois"].toArray();
    QJsonObject sign = aois[0].toObject();
    sign["color"] = "#ff8800";
    sign["hold"] = false;
    aois[0] = sign;
    expected["aois"] = aois;
    // Compared as JSON objects, so only content counts, not layout or key order.
    EXPECT_EQ(QJsonDocument::fromJson(saved).object(), expected);
}

// Each case gives a text and the reason that must follow the file name; areas and keyframes are
// counted from 1, and the area's name is quoted in the place once it has been read.
TEST(AoiFile, SaysWhatIsWrongAndWhere)
{
    const struct
    {
        QByteArray Text;
        std::string Message;
    } cases[] = {
        {"", "it is not JSON (illegal value at line 1, column 1)"},
        {"{\"version\": 1,\n \"aois\": [}", "it is not JSON (object is missing after a comma at line 2, column 12)"},
        {"[1, 2]", "it holds no JSON object"},
        {R"({"aois": []})", "\"version\" must be a whole number, not nothing"},
        {R"({"version": "1", "aois": []})", "\"version\" must be a whole number, not \"1\""},
        {R"({"version": 1.5, "aois": []})", "\"version\" must be a whole number, not 1.5"},
        {R"({"version": 0, "aois": []})", "version 0 is not a version of the format"},
        {R"({"version": 2, "aois": []})", "it is in version 2 of the format, newer than this Vistrel reads (1)"},
        {R"({"version": 1})", "\"aois\" must be a list of AOIs, not nothing"},
        {R"({"version": 1, "aois": {}})", "\"aois\" must be a list of AOIs, not {}"},
        {WithAoi("7"), "AOI 1: it is not a JSON object but 7"},
        {WithAoi(R"({"shape": "rectangle", "keyframes": [{"time_ms": 0, "points": [[0, 0], [1, 1]]}]})"),
         "AOI 1: \"name\" must be a text, not nothing"},
        {WithAoi(R"({"name": "", "shape": "rectangle", "keyframes": [{"time_ms": 0, "points": [[0, 0], [1, 1]]}]})"),
         "AOI 1 (\"\"): an AOI needs a name"},
        {WithAoi(R"({"name": "a", "color": "orange", "shape": "rectangle",
                     "keyframes": [{"time_ms": 0, "points": [[0, 0], [1, 1]]}]})"),
         "AOI 1 (\"a\"): \"color\" must be written #rrggbb, not \"orange\""},
        {WithAoi(R"({"name": "a", "color": "#ff880", "shape": "rectangle",
                     "keyframes": [{"time_ms": 0, "points": [[0, 0], [1, 1]]}]})"),
         "AOI 1 (\"a\"): \"color\" must be written #rrggbb, not \"#ff880\""},
        {WithAoi(R"({"name": "a", "shape": "circle", "keyframes": [{"time_ms": 0, "points": [[0, 0], [1, 1]]}]})"),
         "AOI 1 (\"a\"): \"shape\" must be \"rectangle\", \"ellipse\" or \"polygon\", not \"circle\""},
        {WithAoi(R"({"name": "a", "shape": "rectangle", "hold": "no",
                     "keyframes": [{"time_ms": 0, "points": [[0, 0], [1, 1]]}]})"),
         "AOI 1 (\"a\"): \"hold\" must be true or false, not \"no\""},
        {WithAoi(R"({"name": "a", "shape": "rectangle", "keyframes": []})"),
         "AOI 1 (\"a\"): \"keyframes\" must be a list of one keyframe or more, not []"},
        {WithAoi(R"({"name": "a", "shape": "rectangle", "keyframes": [{"time_ms": 0}]})"),
         "AOI 1 (\"a\"): keyframe 1: \"points\" must be a list of [x, y] pairs, not nothing"},
        {WithAoi(R"({"name": "a", "shape": "rectangle", "keyframes": [{"points": [[0, 0], [1, 1]]}]})"),
         "AOI 1 (\"a\"): keyframe 1: \"time_ms\" must be a number of milliseconds, not nothing"},
        {WithAoi(R"({"name": "a", "shape": "rectangle", "keyframes": [{"time_ms": 0, "points": [[0, 0], [1]]}]})"),
         "AOI 1 (\"a\"): keyframe 1: \"points\" must be a list of [x, y] pairs, not [1]"},
        {WithAoi(R"({"name": "a", "shape": "rectangle", "keyframes": [{"time_ms": 0, "points": [[0, 0], [1, "2"]]}]})"),
         "AOI 1 (\"a\"): keyframe 1: \"points\" must be a list of [x, y] pairs, not [1,\"2\"]"},
        {WithAoi(R"({"name": "a", "shape": "rectangle", "keyframes": [{"time_ms": 0, "points": [[0, 0]]}]})"),
         "AOI 1 (\"a\"): keyframe 1: a rectangle has 2 points, not 1"},
        {WithAoi(R"({"name": "a", "shape": "polygon", "keyframes": [{"time_ms": 0, "points": [[0, 0], [1, 1]]}]})"),
         "AOI 1 (\"a\"): keyframe 1: a polygon has at least 3 points, not 2"},
        {WithAoi(R"({"name": "a", "shape": "rectangle", "keyframes": [{"time_ms": -40, "points": [[0, 0], [1, 1]]}]})"),
         "AOI 1 (\"a\"): keyframe 1: the time -40 ms is not a time of the recording"},
        {WithAoi(R"({"name": "a", "shape": "rectangle", "keyframes": [{"time_ms": 500, "points": [[0, 0], [1, 1]]},
                                                                      {"time_ms": 200, "points": [[0, 0], [1, 1]]}]})"),
         "AOI 1 (\"a\"): keyframe 2: the time 200 ms does not come after the 500 ms of keyframe 1"},
        {WithAoi(R"({"name": "a", "shape": "polygon", "keyframes": [{"time_ms": 0, "points": [[0, 0], [1, 1], [2, 0]]},
                                                                    {"time_ms": 9, "points": [[0, 0], [1, 1], [2, 0], [3, 3]]}]})"),
         "AOI 1 (\"a\"): keyframe 2: 4 points where keyframe 1 has 3"},
        {WithAoi(R"({"name": "a", "shape": "rectangle", "keyframes": [{"time_ms": 0, "points": [[0, 0], [1, 1]]}]},
                    {"name": "a", "shape": "ellipse", "keyframes": [{"time_ms": 0, "points": [[0, 0], [1, 1]]}]})"),
         "AOI 2 (\"a\"): an AOI named \"a\" exists already"},
        {WithAoi(R"x({"name": "(none)", "shape": "rectangle", "keyframes": [{"time_ms": 0, "points": [[0, 0], [1, 1]]}]})x"),
         "AOI 1 (\"(none)\"): \"(none)\" stands for fixations outside every AOI and cannot name one"},
    };
    // The case's text is printed with a failure so the cases can be told apart.
    for (const auto& c : cases)
        EXPECT_EQ(ParseFailure(c.Text), "Cannot read the AOI file study.aois.json: " + c.Message + ".") << c.Text.data();
}

// A final .eyd is replaced in any letter case, earlier dots are kept, a name without extension
// gets the suffix added, and a bare file name gets an explicit ./ folder.
TEST(AoiFile, NamesTheSidecarAfterTheRecording)
{
    EXPECT_EQ(TAoiFile::SidecarName("/data/p01/drive.eyd"), "/data/p01/drive.aois.json");
    EXPECT_EQ(TAoiFile::SidecarName("/data/p01/drive.v2.EYD"), "/data/p01/drive.v2.aois.json");
    EXPECT_EQ(TAoiFile::SidecarName("/data/p01/drive"), "/data/p01/drive.aois.json");
    EXPECT_EQ(TAoiFile::SidecarName("drive.eyd"), "./drive.aois.json");
}

// After the second save over the first, the file loads as the renamed set and is the only file in
// the folder, hidden ones included, so nothing written on the way is left behind.
TEST(AoiFile, LoadsWhatItSavedAndReplacesTheFileWhole)
{
    QTemporaryDir dir;
    const QString name = dir.filePath("drive.aois.json");
    TAoiSet set = TAoiFile::Parse(Example, "x");
    TAoiFile::Save(set, name);
    EXPECT_EQ(FileContents(name), Example);
    set.Rename(0, "stop sign");
    TAoiFile::Save(set, name);
    EXPECT_EQ(TAoiFile::Load(name), set);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"drive.aois.json"});
}

// Each failed Load names the file: a missing one gives the system's reason, a truncated one fails
// to parse, and one a byte over MaxBytes is refused with a message giving the limit as 64 MiB.
TEST(AoiFile, ALoadThatFailsNamesTheFile)
{
    QTemporaryDir dir;
    const QString missing = dir.filePath("missing.aois.json");
    try {
        TAoiFile::Load(missing);
        ADD_FAILURE();
    } catch (const std::runtime_error& error) {
        EXPECT_EQ(error.what(), "Cannot read the AOI file " + missing.toStdString() + ": No such file or directory.");
    }
    const QString damaged = dir.filePath("damaged.aois.json");
    WriteAll(damaged, Example.left(60));
    EXPECT_THROW(TAoiFile::Load(damaged), std::runtime_error);
    // Too large: refused before it is parsed.
    const QString huge = dir.filePath("huge.aois.json");
    {
        QFile file(huge);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // resize makes the oversized file without writing its bytes.
        ASSERT_TRUE(file.resize(TAoiFile::MaxBytes + 1));
    }
    try {
        TAoiFile::Load(huge);
        ADD_FAILURE();
    } catch (const std::runtime_error& error) {
        EXPECT_EQ(error.what(), "Cannot read the AOI file " + huge.toStdString() +
                                    ": it is larger than 64 MiB, too large for a list of AOIs.");
    }
}

// Fifty areas are saved while a TFileSizeLimit of 1000 bytes is in scope; the save must throw, the
// old content must stay and no other file may be left in the folder.
TEST(AoiFile, AFullDiskIsAFailureAndTheOldFileStays)
{
    QTemporaryDir dir;
    const QString name = dir.filePath("drive.aois.json");
    WriteAll(name, "old");
    TAoiSet set;
    for (int i = 0; i < 50; ++i)
        set.Add(Static(QStringLiteral("area %1").arg(i), Box(S::Rectangle, i, i, i + 10, i + 10)));
    try {
        const TFileSizeLimit full(1000);
        TAoiFile::Save(set, name);
        ADD_FAILURE();
    } catch (const std::runtime_error& error) {
        // rfind from position 0 matches only at the start, so this checks that the message begins
        // with the prefix; the system's reason follows it.
        EXPECT_EQ(std::string(error.what()).rfind("Cannot write " + name.toStdString() + ": ", 0), 0u) << error.what();
    }
    EXPECT_EQ(FileContents(name), "old");
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"drive.aois.json"});
}

// The first fenced block of the help page must parse into two areas, the second with keyframes,
// and format back unchanged, tying the documentation to the format; the page is found through an
// environment variable giving the source folder.
TEST(AoiFile, TheDocumentedExampleIsReadAndWrittenAsShown)
{
    QFile page(QString::fromLocal8Bit(qgetenv("VISTREL_SOURCE_DIR")) + "/HELP/areas-of-interest.md");
    ASSERT_TRUE(page.open(QIODevice::ReadOnly)) << page.fileName().toStdString();
    const QByteArray text = page.readAll();
    // Skips the opening fence and its newline, four bytes, then takes the text up to the closing
    // fence.
    const qsizetype start = text.indexOf("```\n") + 4;
    const QByteArray example = text.mid(start, text.indexOf("```", start) - start);
    const TAoiSet set = TAoiFile::Parse(example, "example");
    ASSERT_EQ(set.Count(), 2);
    EXPECT_TRUE(set.At(1).Dynamic());
    EXPECT_EQ(TAoiFile::Format(set), example);
}
