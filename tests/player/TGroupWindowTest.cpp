#include "PlayerTestSupport.h"

#include "TMainFormProbe.h"
#include "core/TMrudList.h"
#include "core/TSwarmColours.h"
#include "dialogs/TFOpen.h"
#include "player/TImage32.h"
#include "player/TMainForm.h"
#include "tests/support/TGazeScript.h"
#include "timeline/TThreadedTimer.h"
#include "timeline/TTimeRuler.h"
#include "video/TAviWriter.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <deque>
#include <optional>

namespace {
constexpr int Width = 320;
constexpr int Height = 240;
const QRgb Grey = qRgb(128, 128, 128);

// Three participants over a grey scene of 2 s at 25 frames a second, written
// by our own writer, the tracker's space and the picture both 320 x 240:
// - Anna, 100 Hz, with the video: (100, 100) for 1 s, then (220, 100) past
//   the video's end;
// - Ben, 50 Hz, the video 500 ms into his eye data: (100, 160) for 1 s, then
//   (220, 160), so he moves at 500 ms of the video;
// - carl (no name), 100 Hz, the video 300 ms before his eye data: (280, 210).
class GroupWindowTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        TGazeScript().Fixate(100, 100, 100, 0, 0).Fixate(220, 100, 110, 0, 0).Save(Path("anna.eyd"), 100);
        TGazeScript().Fixate(100, 160, 50, 0, 0).Fixate(220, 160, 50, 0, 0).Save(Path("ben.eyd"), 50);
        TGazeScript().Fixate(280, 210, 150, 0, 0).Save(Path("carl.eyd"), 100);
        TAviWriter writer;
        writer.StartStream(Dir.filePath("scene.avi"), 1, 25, 10000, Width, Height);
        QImage frame(Width, Height, QImage::Format_RGB32);
        frame.fill(Grey);
        for (int n = 0; n < 50; ++n)
            writer.AddBmpToStream(frame, n);
        writer.Close();
        TUserDialogs::SetHandler([this](const TUserDialogs::Request& request) {
            Requests.push_back(request);
            if (request.kind != TUserDialogs::Kind::OpenFile || Answers.empty())
                return QString();
            const QString answer = Answers.front();
            Answers.pop_front();
            return answer;
        });
        Form = std::make_unique<TMainForm>(Dir.path());
        Form->ScreenSize = [] { return QSize(1920, 1200); };
        Form->show();
        Form->FormActivate();
    }

    void TearDown() override
    {
        Form.reset();
        TUserDialogs::SetHandler(nullptr);
    }

    std::string Path(const QString& name) const { return Dir.filePath(name).toStdString(); }

    // A list of the three, with `extra` columns added to each row.
    QString List(const QString& header = {}, const QString& extra = {}) const
    {
        const QString path = Dir.filePath("study.csv");
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(QStringLiteral("recording,name,video_offset_ms,eyedat_size,player_size%1\n"
                                  "anna.eyd,Anna,0,320x240,320x240%2\n"
                                  "ben.eyd,Ben,500,320x240,320x240%2\n"
                                  "carl.eyd,,-300,320x240,320x240%2\n")
                       .arg(header, extra)
                       .toUtf8());
        return path;
    }

    // File > Open Group..., the file dialogs answered with `answers` in turn.
    void OpenGroup(std::initializer_list<QString> answers)
    {
        Answers.assign(answers);
        Requests.clear();
        Probe(*Form).FileOpenGroupAction->trigger();
    }

    QRgb Shown(QPoint place) const { return Probe(*Form).Image32->Bitmap().pixel(place); }
    void Press(Qt::Key key) const { QTest::keyClick(Form->windowHandle(), key); }
    bool PlayEnabled() const { return Probe(*Form).PlayAction->isEnabled(); }

    QTemporaryDir Dir;
    std::deque<QString> Answers;
    std::vector<TUserDialogs::Request> Requests;
    std::unique_ptr<TMainForm> Form;
};

// Stepping frame by frame shows each participant where its own offset puts
// it: Ben moves at 500 ms of the video, Anna at 1000 ms, carl shows from 300 ms.
TEST_F(GroupWindowTest, SteppingShowsEveryParticipantWhereItsOffsetPutsIt)
{
    const QString list = List();
    OpenGroup({list, Dir.filePath("scene.avi")});
    ASSERT_TRUE(PlayEnabled());
    EXPECT_EQ(Form->windowTitle(), "Vistrel - " + list + "  [Paused]");
    EXPECT_EQ(Probe(*Form).Image32->Bitmap().size(), QSize(Width, Height));
    // A group has no single recording to export, calibrate or map.
    EXPECT_FALSE(Probe(*Form).FileSaveAsAction->isEnabled());
    EXPECT_FALSE(Probe(*Form).ToolsCalibrateEyedatAction->isEnabled());

    const QRgb anna = TSwarmColours::Of(0).rgb(), ben = TSwarmColours::Of(1).rgb(), carl = TSwarmColours::Of(2).rgb();
    struct TCase
    {
        int steps; // of one video frame, 40 ms, from the last case
        QPoint place;
        std::optional<QRgb> colour; // none: the grey scene
    };
    const TCase cases[] = {
        {5, {100, 100}, anna},          {0, {100, 160}, ben},          {0, {280, 210}, std::nullopt},
        {17, {220, 160}, ben},          {0, {100, 160}, std::nullopt}, {0, {100, 100}, anna},
        {0, {280, 210}, carl},          {13, {220, 100}, anna},        {0, {100, 100}, std::nullopt},
        {0, {220, 160}, ben},           {0, {280, 210}, carl},
    };
    Form->activateWindow();
    ASSERT_TRUE(QTest::qWaitFor([this] { return QApplication::activeWindow() == Form.get(); }));
    Probe(*Form).TimeRuler->setFocus();
    int time = 0;
    for (const TCase& c : cases) {
        for (int i = 0; i < c.steps; ++i)
            Press(Qt::Key_Right);
        time += 40 * c.steps;
        ASSERT_EQ(Probe(*Form).Playback.CurrentTime(), time);
        EXPECT_EQ(Shown(c.place), c.colour.value_or(Grey))
            << "at " << time << " ms, " << c.place.x() << "," << c.place.y();
    }
    // The frame counter counts the video's frames.
    EXPECT_TRUE(Probe(*Form).StatusPanels[0]->text().contains("35")) << Probe(*Form).StatusPanels[0]->text().toStdString();
}

// The list's video column, when every row names the same video, spares the
// question; otherwise the video is asked for in the list's folder.
TEST_F(GroupWindowTest, SceneVideoComesFromTheListOrIsAskedFor)
{
    struct TCase
    {
        QString header, extra;
        int questions;
    };
    const TCase cases[] = {{{}, {}, 2}, {",video", ",scene.avi", 1}};
    for (const TCase& c : cases) {
        OpenGroup({List(c.header, c.extra), Dir.filePath("scene.avi")});
        EXPECT_TRUE(PlayEnabled()) << c.questions;
        ASSERT_EQ(int(Requests.size()), c.questions);
        if (c.questions == 2) {
            EXPECT_EQ(Requests[1].kind, TUserDialogs::Kind::OpenFile);
            EXPECT_EQ(QDir(Requests[1].initial), QDir(Dir.path()));
        }
    }
}

// Playing runs the video's length and stops on its last frame.
TEST_F(GroupWindowTest, PlaysToTheEndOfTheVideo)
{
    OpenGroup({List(), Dir.filePath("scene.avi")});
    Probe(*Form).PlayAction->trigger();
    ASSERT_TRUE(QTest::qWaitFor([this] { return !Probe(*Form).Timer->Enabled(); }, 10000));
    EXPECT_EQ(Probe(*Form).Playback.CurrentTime(), 2000);
    EXPECT_EQ(Shown({220, 100}), TSwarmColours::Of(0).rgb());
}

// File > Close ends group mode; a cancelled or failing opening leaves the group open as it was.
TEST_F(GroupWindowTest, GroupModeEndsWithCloseOrAnotherOpening)
{
    OpenGroup({List(), Dir.filePath("scene.avi")});
    ASSERT_TRUE(PlayEnabled());
    Probe(*Form).FileCloseAction->trigger();
    EXPECT_FALSE(PlayEnabled());
    EXPECT_EQ(Form->windowTitle(), "Vistrel");

    // A cancelled question leaves the open group as it was.
    OpenGroup({List(), Dir.filePath("scene.avi")});
    OpenGroup({});
    EXPECT_TRUE(PlayEnabled());
    EXPECT_TRUE(Form->windowTitle().contains("study.csv"));

    // A recording that cannot be read is named by its row, and the group open stays.
    QFile::remove(Dir.filePath("ben.eyd"));
    OpenGroup({List(), Dir.filePath("scene.avi")});
    EXPECT_TRUE(PlayEnabled());
    EXPECT_TRUE(Form->windowTitle().contains("study.csv"));
    ASSERT_FALSE(Requests.empty());
    EXPECT_EQ(Requests.back().kind, TUserDialogs::Kind::Error);
    EXPECT_TRUE(Requests.back().text.startsWith("Error: Row 2 (Ben)")) << Requests.back().text.toStdString();
}

// The group's folder becomes a recent directory, kept in the settings file, as
// a recording's does; a group that was not opened adds none.
TEST_F(GroupWindowTest, OpeningAGroupAddsItsFolderToTheRecentDirectories)
{
    QFile::remove(Dir.filePath("ben.eyd"));
    OpenGroup({List(), Dir.filePath("scene.avi")});
    OpenGroup({});
    EXPECT_FALSE(PlayEnabled());
    EXPECT_TRUE(Form->Mruds().Directories().isEmpty());

    TGazeScript().Fixate(100, 160, 50, 0, 0).Save(Path("ben.eyd"), 50);
    OpenGroup({List(), Dir.filePath("scene.avi")});
    ASSERT_TRUE(PlayEnabled());
    const QString folder = TMrudList::DirectoryOf(Dir.filePath("study.csv"));
    EXPECT_EQ(Form->Mruds().Directories(), QStringList{folder});
    ASSERT_EQ(Form->MRUDSubRoot()->actions().size(), 1);
    EXPECT_EQ(Form->MRUDSubRoot()->actions()[0]->data().toString(), folder);

    Form.reset();
    TMainForm again(Dir.path());
    again.FormActivate();
    EXPECT_EQ(again.Mruds().Directories(), QStringList{folder});
}

// Opening a single recording leaves group mode for that recording alone.
TEST_F(GroupWindowTest, OpeningARecordingEndsGroupMode)
{
    OpenGroup({List(), Dir.filePath("scene.avi")});
    ASSERT_EQ(Probe(*Form).Playback.Timeline().SampleCount, 50);
    TFOpen& dialog = *Probe(*Form).FOpen;
    TRecordingParameters entries = dialog.Parameters();
    entries.EyedatFilename = Dir.filePath("anna.eyd");
    dialog.SetParameters(entries);
    QTimer::singleShot(0, &dialog, [&dialog] { QTest::keyClick(&dialog, Qt::Key_Return); });
    Probe(*Form).FileOpenAction->trigger();
    EXPECT_EQ(Form->windowTitle(), "Vistrel - " + Dir.filePath("anna.eyd") + "  [Paused]");
    EXPECT_EQ(Probe(*Form).Playback.Timeline().SampleCount, 210);
    EXPECT_TRUE(Probe(*Form).FileSaveAsAction->isEnabled());
}
} // namespace
