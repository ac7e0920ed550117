/*
 * Checks that TAoiMeasureTable writes a measure result as CSV and as tab-separated text, both for
 * the per-area rows and for the table of transitions between areas, and that saving writes exactly
 * that text or throws. Every test builds the same small result through Result. Only the second
 * area's name changes, so that commas, quotes, newlines and tabs in it show how each format quotes
 * or cleans a cell.
 */
#include "core/TAoiMeasureTable.h"
#include "tests/aoi/AoiFixtures.h"
#include "tests/support/FileChecks.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {
TAoiMeasures::TResult Result(const QString& second)
{
    TAoiMeasures::TResult result;
    // Fields in column order. 700 / 1350 * 100 is 51.85185…, which is written as 51.852. The
    // second area has no entry or first fixation, so those two cells stay empty.
    result.Rows = {{"sign", 0, 300, 700, 700 / 1350.0 * 100, 3, 2, 400, 700},
                   {second, std::nullopt, std::nullopt, 0, 0, 0, 0, 0, 16.6666666}};
    // "(none)" comes last and stands for fixations outside every area, as both a source and a
    // target of transitions.
    result.Names = {"sign", second, "(none)"};
    // Indexed [from][to] in the order of Names. For example [0][2] = 2 becomes the line
    // "sign,(none),2".
    result.Transitions = {{0, 1, 2}, {0, 0, 0}, {1, 0, 0}};
    return result;
}
} // namespace

TEST(AoiMeasureTable, WritesOneCsvLinePerAreaWithTheNeverEnteredLeftEmpty)
{
    // The name is quoted because it holds a comma and quotes, and each quote inside it is doubled.
    // 16.6666666 is rounded to 16.667.
    EXPECT_EQ(TAoiMeasureTable::Csv(Result("face, \"left\"")),
              "aoi,entry_ms,first_fixation_ms,dwell_ms,dwell_percent,fixations,visits,mean_visit_ms,samples_ms\n"
              "sign,0.000,300.000,700.000,51.852,3,2,400.000,700.000\n"
              "\"face, \"\"left\"\"\",,,0.000,0.000,0,0,0.000,16.667\n");
}

TEST(AoiMeasureTable, WritesEveryOrderedPairOfTransitions)
{
    // Pairs of an area with itself are left out, so three names give six lines, not nine. A name
    // holding a newline keeps it but is quoted.
    EXPECT_EQ(TAoiMeasureTable::TransitionsCsv(Result("face\nright")), "from,to,count\n"
                                                                      "sign,\"face\nright\",1\n"
                                                                      "sign,(none),2\n"
                                                                      "\"face\nright\",sign,0\n"
                                                                      "\"face\nright\",(none),0\n"
                                                                      "(none),sign,1\n"
                                                                      "(none),\"face\nright\",0\n");
}

TEST(AoiMeasureTable, CopiesAsTabSeparatedTextWithNoCellSplit)
{
    // In text form the tab in the name becomes a space, so the cells do not shift, and the comma
    // and quotes stay as they are, unquoted.
    const QString text = TAoiMeasureTable::Text(Result("face\tleft, \"x\""));
    EXPECT_EQ(text, "aoi\tentry_ms\tfirst_fixation_ms\tdwell_ms\tdwell_percent\tfixations\tvisits\tmean_visit_ms\t"
                    "samples_ms\n"
                    "sign\t0.000\t300.000\t700.000\t51.852\t3\t2\t400.000\t700.000\n"
                    "face left, \"x\"\t\t\t0.000\t0.000\t0\t0\t0.000\t16.667\n");
    EXPECT_EQ(TAoiMeasureTable::TransitionsText(Result("face")).split('\n')[2], "sign\t(none)\t2");
    // The header's column count must equal the number of cells in a data row.
    EXPECT_EQ(TAoiMeasureTable::Columns().size(), text.split('\n')[1].split('\t').size());
}

TEST(AoiMeasureTable, SavesBothTablesWholeOrNotAtAll)
{
    QTemporaryDir dir;
    const TAoiMeasures::TResult result = Result("face");
    TAoiMeasureTable::SaveCsv(result, dir.filePath("aois.csv"));
    TAoiMeasureTable::SaveTransitionsCsv(result, dir.filePath("transitions.csv"));
    EXPECT_EQ(FileContents(dir.filePath("aois.csv")), TAoiMeasureTable::Csv(result));
    EXPECT_EQ(FileContents(dir.filePath("transitions.csv")), TAoiMeasureTable::TransitionsCsv(result));
    // The "missing" directory is never created, so opening the file fails.
    const QString nowhere = dir.filePath("missing/aois.csv");
    try {
        TAoiMeasureTable::SaveCsv(result, nowhere);
        ADD_FAILURE();
    } catch (const std::runtime_error& error) {
        // rfind(…, 0) == 0 tests for a prefix: the path comes first, then a reason that the test
        // does not pin down.
        EXPECT_EQ(std::string(error.what()).rfind("Cannot write " + nowhere.toStdString() + ": ", 0), 0u);
    }
}
