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
#include <QPushButton>

#include <gtest/gtest.h>
#include <memory>

namespace {
class HeatMapWindowTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        TUserDialogs::SetHandler([this](const TUserDialogs::Request& request) {
            if (request.kind == TUserDialogs::Kind::SaveFile)
                return FSaveAs;
            FMessages << request.text;
            return QString();
        });
        FForm = std::make_unique<TMainForm>(FFixtures.Path(""));
        FForm->ScreenSize = [] { return QSize(1920, 1200); };
        FForm->show();
        FForm->FormActivate();
        FRecording = FFixtures.Recording("gaze.eyd", Then(Dwell(100, 80, 120), Dwell(250, 160, 60)));
        FPicture = FFixtures.Picture("scene.png", {320, 240});
    }
    void TearDown() override { TUserDialogs::SetHandler(nullptr); }

    void Open() const
    {
        FForm->OpenFromCommandLine(TCommandLineOptions::Parse(
            {FRecording, "--picture", FPicture, "--eyedat-size", "320x240", "--player-size", "320x240"}));
    }

    // Tools > Heat Map..., as a person picks it.
    QAction* HeatMapItem() const
    {
        for (QMenu* menu : FForm->findChildren<QMenu*>()) {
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
    QString FSaveAs;
    QStringList FMessages;
};
} // namespace

TEST_F(HeatMapWindowTest, ShowsThePictureOfTheCommandLineAndSavesIt)
{
    QAction* item = HeatMapItem();
    ASSERT_NE(item, nullptr);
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
        window->CBSamples->setChecked(c.samples);
        ASSERT_FALSE(window->Picture().isNull()) << FMessages.join('\n').toStdString();
        EXPECT_TRUE(window->BSave->isEnabled());
        const HeatMapFixtures::TRun run =
            FFixtures.Run(QStringList{"--heatmap", FFixtures.Path("cli.png")} + overPicture + c.more);
        ASSERT_EQ(run.ExitCode, 0) << run.Err.toStdString();
        EXPECT_EQ(window->Picture(), QImage(FFixtures.Path("cli.png")).convertToFormat(window->Picture().format()));
    }

    FSaveAs = FFixtures.Path("saved");
    window->BSave->click();
    EXPECT_EQ(QImage(FFixtures.Path("saved.png")).convertToFormat(window->Picture().format()), window->Picture());

    FSaveAs = FRecording;
    const QByteArray recording = FileContents(FRecording);
    window->BSave->click();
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
    rangeSelect->trigger();
    HeatMapItem()->trigger();
    EXPECT_EQ(FForm->findChildren<TFHeatMap*>().size(), 1);
    const HeatMapFixtures::TRun run =
        FFixtures.Run({"--heatmap", FFixtures.Path("range.png"), FRecording, "--picture", FPicture, "--eyedat-size",
                       "320x240", "--player-size", "320x240", "--samples", "--range", "2000-3000"});
    ASSERT_EQ(run.ExitCode, 0) << run.Err.toStdString();
    const QImage range = QImage(FFixtures.Path("range.png")).convertToFormat(whole.format());
    EXPECT_EQ(window->Picture(), range);
    EXPECT_NE(window->Picture(), whole);

    FForm->close();
    EXPECT_FALSE(window->isVisible());
    EXPECT_FALSE(HeatMapItem()->isEnabled());
}
