/*
 * Drives the Heat Map window through the main form as a user would, and compares the pictures it
 * shows with the PNG the command line writes for the same choices. SetUp routes user dialogs
 * through a handler. Save dialogs get FSaveAs, open dialogs get FMinusList or FList, and any other
 * request is recorded in FMessages. Tests open a recording over a picture, trigger Tools > Heat
 * Map..., change controls, wait until the window is no longer busy, and compare images after
 * converting formats. Also covered are saving, refusals to overwrite inputs, bad lists,
 * cancelling, and closing the recording mid-map.
 */
#include "dialogs/TFHeatMap.h"
#include "menus/TUserDialogs.h"
#include "player/TCommandLineOptions.h"
#include "player/TMainForm.h"
#include "tests/heatmap/HeatMapFixtures.h"
#include "tests/support/FileChecks.h"

#include <QAction>
#include <QCheckBox>
#include <QFileInfo>
#include <QMenu>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTest>

#include <gtest/gtest.h>
#include <memory>

namespace {
class HeatMapWindowTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Open dialogs whose prompt mentions "Subtract" get the minus list, so a test sets FList
        // and FMinusList up front and each picker receives its own file. Any other request is
        // recorded and answered with an empty string.
        TUserDialogs::SetHandler([this](const TUserDialogs::Request& request) {
            if (request.kind == TUserDialogs::Kind::SaveFile)
                return FSaveAs;
            if (request.kind == TUserDialogs::Kind::OpenFile)
                return request.text.contains("Subtract") ? FMinusList : FList;
            FMessages << request.text;
            return QString();
        });
        FForm = std::make_unique<TMainForm>(FFixtures.Path(""));
        // The form sees a fixed 1920×1200 screen whatever machine runs the test.
        FForm->ScreenSize = [] { return QSize(1920, 1200); };
        FForm->show();
        FForm->FormActivate();
        FRecording = FFixtures.Recording("gaze.eyd", Then(Dwell(100, 80, 120), Dwell(250, 160, 60)));
        FPicture = FFixtures.Picture("scene.png", {320, 240});
    }
    void TearDown() override { TUserDialogs::SetHandler(nullptr); }

    void Open() const
    {
        // These are the command line's own arguments, so the window and the command line start
        // from the same recording, picture and sizes.
        FForm->OpenFromCommandLine(TCommandLineOptions::Parse(
            {FRecording, "--picture", FPicture, "--eyedat-size", "320x240", "--player-size", "320x240"}));
    }

    // Tools > Heat Map..., as a person picks it.
    QAction* HeatMapItem() const
    {
        for (QMenu* menu : FForm->findChildren<QMenu*>()) {
            // Menus and items are matched by their text, mnemonic ampersands included; nullptr
            // means no such item was found.
            if (menu->title() != "&Tools")
                continue;
            for (QAction* item : menu->actions()) {
                if (item->text() == "&Heat Map...")
                    return item;
            }
        }
        return nullptr;
    }

    HeatMapFixtures FFixtures;
    std::unique_ptr<TMainForm> FForm;
    QString FRecording;
    QString FPicture;
    // Opens Tools > Heat Map... over the recording.
    TFHeatMap* ShowWindow() const
    {
        Open();
        HeatMapItem()->trigger();
        return FForm->findChild<TFHeatMap*>();
    }

    // Waits for the map under way.
    static bool Made(const TFHeatMap* window)
    {
        // Polls until Busy turns false, and returns false if that takes more than 60 s.
        return QTest::qWaitFor([window] { return !window->Busy(); }, 60000);
    }

    // `vistrel --heatmap` over the recording's picture and sizes, as the
    // window opens it, with `more`.
    QImage CommandLine(const QStringList& more) const
    {
        const QString output = FFixtures.Path("cli.png");
        // Only the picture and sizes are given here, so `more` must name the recording or list
        // itself. The image is turned to RGB32 for comparison.
        const HeatMapFixtures::TRun run = FFixtures.Run(QStringList{"--heatmap", output, "--picture", FPicture,
                                                                    "--eyedat-size", "320x240", "--player-size",
                                                                    "320x240"} +
                                                        more);
        EXPECT_EQ(run.ExitCode, 0) << run.Err.toStdString();
        return QImage(output).convertToFormat(QImage::Format_RGB32);
    }

    QString FSaveAs;
    QString FList;
    QString FMinusList;
    QStringList FMessages;
};
} // namespace

TEST_F(HeatMapWindowTest, ShowsThePictureOfTheCommandLineAndSavesIt)
{
    QAction* item = HeatMapItem();
    ASSERT_NE(item, nullptr);
    // The item stays disabled until a recording is open.
    EXPECT_FALSE(item->isEnabled());
    Open();
    ASSERT_TRUE(item->isEnabled());
    item->trigger();
    auto* window = FForm->findChild<TFHeatMap*>();
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(FMessages, QStringList());
    const QStringList overPicture{FRecording, "--picture",     FPicture, "--eyedat-size",
                                  "320x240",  "--player-size", "320x240"};
    struct Case
    {
        bool samples;
        QStringList more;
    };
    for (const Case& c : {Case{false, {}}, Case{true, {"--samples"}}}) {
        SCOPED_TRACE(c.samples);
        // The Samples box matches adding "--samples" to the command line; unchecked, the map
        // counts fixations.
        window->CBSamples->setChecked(c.samples);
        ASSERT_FALSE(window->Picture().isNull()) << FMessages.join('\n').toStdString();
        EXPECT_TRUE(window->BSave->isEnabled());
        const HeatMapFixtures::TRun run =
            FFixtures.Run(QStringList{"--heatmap", FFixtures.Path("cli.png")} + overPicture + c.more);
        ASSERT_EQ(run.ExitCode, 0) << run.Err.toStdString();
        EXPECT_EQ(window->Picture(), QImage(FFixtures.Path("cli.png")).convertToFormat(window->Picture().format()));
    }

    // Saving under a name without an extension writes saved.png, which is read back here.
    FSaveAs = FFixtures.Path("saved");
    window->BSave->click();
    EXPECT_EQ(QImage(FFixtures.Path("saved.png")).convertToFormat(window->Picture().format()), window->Picture());

    FSaveAs = FRecording;
    const QByteArray recording = FileContents(FRecording);
    window->BSave->click();
    // Saving over the recording is refused with the command line's message, shown through the
    // dialog handler, and the recording keeps its bytes.
    EXPECT_EQ(FMessages, QStringList{"Error: Cannot write " + FRecording + ": it is one of the files being read."});
    EXPECT_EQ(FileContents(FRecording), recording);
    EXPECT_EQ(PartFilesIn(FFixtures.Path("")), QStringList());
}

TEST_F(HeatMapWindowTest, FollowsTheSelectedRangeAndClosesWithTheRecording)
{
    Open();
    HeatMapItem()->trigger();
    auto* window = FForm->findChild<TFHeatMap*>();
    ASSERT_NE(window, nullptr);
    window->CBSamples->setChecked(true);
    const QImage whole = window->Picture();

    // The ruler's "Range select" marks 2-6 s from time 0: the last second of the recording.
    QAction* rangeSelect = nullptr;
    for (QAction* action : FForm->findChildren<QAction*>()) {
        if (action->text() == "&Range select")
            rangeSelect = action;
    }
    ASSERT_NE(rangeSelect, nullptr);
    // The recording ends at 3 s, so the 2-6 s selection gives the same map as "--range 2000-3000".
    rangeSelect->trigger();
    HeatMapItem()->trigger();
    // Picking the item again reuses the open window rather than making a second one.
    EXPECT_EQ(FForm->findChildren<TFHeatMap*>().size(), 1);
    const HeatMapFixtures::TRun run =
        FFixtures.Run({"--heatmap", FFixtures.Path("range.png"), FRecording, "--picture", FPicture, "--eyedat-size",
                       "320x240", "--player-size", "320x240", "--samples", "--range", "2000-3000"});
    ASSERT_EQ(run.ExitCode, 0) << run.Err.toStdString();
    const QImage range = QImage(FFixtures.Path("range.png")).convertToFormat(whole.format());
    EXPECT_EQ(window->Picture(), range);
    EXPECT_NE(window->Picture(), whole);

    // Closing the recording hides the window and disables the item again.
    FForm->close();
    EXPECT_FALSE(window->isVisible());
    EXPECT_FALSE(HeatMapItem()->isEnabled());
}

TEST_F(HeatMapWindowTest, MapsOfListsAreThoseOfTheCommandLine)
{
    FFixtures.Recording("p1.eyd", Then(Dwell(60, 60, 120), Dwell(160, 120, 60)));
    FFixtures.Recording("p2.eyd", Then(Dwell(60, 60, 60), Dwell(250, 180, 30)));
    FFixtures.Recording("p3.eyd", Then(Dwell(250, 180, 90), Dwell(160, 120, 30)));
    FList = FFixtures.Text("group.csv", {"recording", "p1.eyd", "p2.eyd"});
    FMinusList = FFixtures.Text("control.csv", {"recording", "p3.eyd"});
    TFHeatMap* window = ShowWindow();
    ASSERT_NE(window, nullptr);
    // The minus and pooled boxes start disabled while no list is chosen.
    EXPECT_FALSE(window->CBMinus->isEnabled());
    EXPECT_FALSE(window->CBPooled->isEnabled());

    // Each step adds a choice, as a person would make them one after another.
    struct Step
    {
        const char* name;
        std::function<void()> choose;
        QStringList more;
    };
    // The steps build on each other, so each row's flags are everything chosen so far. The last
    // step unchecks minus and drops "--minus" but keeps the rest.
    const Step steps[] = {
        {"a list", [&] { window->RBList->click(); }, {"--list", FList}},
        {"minus another", [&] { window->CBMinus->click(); }, {"--list", FList, "--minus", FMinusList}},
        {"pooled", [&] { window->CBPooled->click(); }, {"--list", FList, "--minus", FMinusList, "--pooled"}},
        {"sized and captioned",
         [&] {
             window->SESigma->setValue(8.0);
             // A width of 480 gives a height of 360, keeping the picture's 320×240 proportions:
             // 480 × 240 / 320 = 360.
             window->SEWidth->setValue(480);
             window->CBCaption->click();
         },
         {"--list", FList, "--minus", FMinusList, "--pooled", "--sigma", "8", "--size", "480x360", "--caption"}},
        {"no longer less the other", [&] { window->CBMinus->click(); },
         {"--list", FList, "--pooled", "--sigma", "8", "--size", "480x360", "--caption"}},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        step.choose();
        // Each choice starts a new map, so the test waits for it before comparing.
        ASSERT_TRUE(Made(window));
        ASSERT_FALSE(window->Picture().isNull()) << FMessages.join('\n').toStdString();
        EXPECT_EQ(window->Picture(), CommandLine(step.more));
        EXPECT_TRUE(window->BSave->isEnabled());
    }
    EXPECT_EQ(window->LList->text(), "group.csv");
    EXPECT_EQ(window->LHeight->text(), "\u00D7 360 px");
    EXPECT_EQ(FMessages, QStringList());

    // Saved, but never over what the map was made from.
    FSaveAs = FFixtures.Path("group.png");
    window->BSave->click();
    EXPECT_EQ(QImage(FSaveAs).convertToFormat(QImage::Format_RGB32), window->Picture());
    // Neither the list nor a recording it names may be overwritten; each attempt shows the
    // refusal.
    for (const QString& input : {FList, FFixtures.Path("p2.eyd")}) {
        FMessages.clear();
        FSaveAs = input;
        window->BSave->click();
        EXPECT_EQ(FMessages, QStringList{"Error: Cannot write " + input + ": it is one of the files being read."});
    }

    // Back to the open recording alone.
    window->RBRecording->click();
    // The map of the open recording is ready at once, without waiting for Busy. The sigma, size
    // and caption chosen earlier carry over.
    EXPECT_FALSE(window->Busy());
    EXPECT_EQ(window->Picture(), CommandLine({FRecording, "--sigma", "8", "--size", "480x360", "--caption"}));
}

TEST_F(HeatMapWindowTest, ABadListIsShownAndCancelOrClosingStopsTheMap)
{
    FList = FFixtures.Text("bad.csv", {"name", "one"});
    TFHeatMap* window = ShowWindow();
    ASSERT_NE(window, nullptr);
    window->RBList->click();
    ASSERT_TRUE(Made(window));
    EXPECT_EQ(FMessages,
              QStringList{"Error: " + FList + " line 1, column recording is missing; it names the recordings of the list."});
    EXPECT_TRUE(window->Picture().isNull());
    EXPECT_FALSE(window->BSave->isEnabled());

    // Many participants, stopped at once.
    FMessages.clear();
    std::vector<TGaze> minute;
    for (int k = 0; k < 600; ++k)
        minute = Then(minute, Dwell(20 + k % 280, 30 + k % 200, 50));
    FFixtures.Recording("long.eyd", minute, 500);
    QStringList rows{"recording"};
    for (int k = 0; k < 200; ++k)
        rows << "long.eyd";
    FList = FFixtures.Text("many.csv", rows);
    // BList opens the list picker, which the handler answers with many.csv, and a map starts at
    // once.
    window->BList->click();
    EXPECT_TRUE(window->Busy());
    EXPECT_TRUE(window->BCancel->isVisible());
    // Cancelling leaves no picture, keeps Save disabled and reports nothing.
    window->BCancel->click();
    ASSERT_TRUE(Made(window));
    EXPECT_TRUE(window->Picture().isNull());
    EXPECT_FALSE(window->BSave->isEnabled());
    EXPECT_EQ(FMessages, QStringList());

    // Closing the recording while a map is made stops it.
    window->SEWidth->setValue(300);
    EXPECT_TRUE(window->Busy());
    FForm->close();
    EXPECT_FALSE(window->isVisible());
    EXPECT_FALSE(window->Busy());
    EXPECT_EQ(FMessages, QStringList());
}
