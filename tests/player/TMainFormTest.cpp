/*
 * Drives the player's main window from outside, as a person would, and checks what it shows, saves
 * and reports. The fixture makes a temporary folder with a rec subfolder and starts a TMainForm
 * whose settings file lives there. It writes recordings, pictures and videos into that folder. It
 * answers each modal dialog with a zero-delay timer queued before the command that opens it,
 * because the dialog's own event loop is what runs that timer. Tests read back the four status
 * panels, the composed bitmap, the settings file line by line and the messages Log collects. A
 * derived fixture opens a recording long enough that an export is still running while the test
 * inspects or stops the window.
 */
#include "PlayerTestSupport.h"

#include "TMainFormProbe.h"
#include "core/TLetterbox.h"
#include "core/TPlaybackClock.h"
#include "core/TScaledClock.h"
#include "core/TRecordingParameters.h"
#include "dialogs/TFOpen.h"
#include "dialogs/TFOptions.h"
#include "dialogs/TFSave.h"
#include "dialogs/TFilenameEdit.h"
#include "eyedata/TEyedatContainer.h"
#include "player/TCommandLineOptions.h"
#include "player/TImage32.h"
#include "player/TMainForm.h"
#include "tests/support/FileChecks.h"
#include "tests/support/NamedControl.h"
#include "tests/support/TGazeScript.h"
#include "timeline/TThreadedTimer.h"
#include "timeline/TTickCount.h"
#include "timeline/TTimeRuler.h"
#include "video/TAviReader.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>
#include <QSpinBox>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <gtest/gtest.h>

namespace {
// The colour tests expect at the current sample's spot while the current point colour keeps its
// default; sample n of LineSamples is looked for at (n, 50).
constexpr QRgb PointRed = qRgb(255, 0, 0);

// What the Open dialog shows behind the gaze.
enum class Background { None, Video, Picture };

// Changes one setting in the open Options dialog, as its control would.
template <typename T> void SetInDialog(TFOptions& dialog, T TEnvironmentSettings::*field, T value)
{
    TEnvironmentSettings settings = dialog.Settings();
    settings.*field = value;
    dialog.SetSettings(settings);
}

class MainFormTest : public ::testing::Test
{
protected:
    // Recording() writes into Dir/rec, and the opened recording's directory, Dir/rec/, is what the
    // most-recent-directory checks compare.
    void SetUp() override { QDir(Dir.path()).mkdir("rec"); }

    // The window of a program started now, with its settings file in Dir.
    TMainForm& Start()
    {
        // Replacing Form destroys any earlier window, so references and probes taken from it
        // dangle after a second Start().
        Form = std::make_unique<TMainForm>(Dir.path());
        // The window asks this function for the screen size; at 1920x1200, SetPlayerSize(1920,
        // 1200) later gives a maximised window.
        Form->ScreenSize = [] { return QSize(1920, 1200); };
        Form->show();
        // Runs the window's activation handler at once instead of waiting for an activation event.
        Form->FormActivate();
        return *Form;
    }

    // A file of the given bytes in the test folder; returns its path.
    QString WriteFile(const QString& name, const QByteArray& bytes)
    {
        const QString path = Dir.filePath(name);
        // Creates missing parent folders, so names such as rec/broken.eyd work; a failed open is
        // only an expectation, and the path is returned even if nothing was written.
        QDir().mkpath(QFileInfo(path).path());
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
        file.write(bytes);
        return path;
    }

    QString Recording(const QString& name, int samplesPerSecond, const std::vector<TSample>& samples)
    {
        // Every recording goes under Dir/rec; the rate in samples per second sets each sample's
        // length, 60 giving 1000/60 ≈ 16.67 ms.
        return WriteRecording(Dir.filePath("rec/" + name), samplesPerSecond, samples);
    }

    // Fills the Open dialog and presses its Open button once it shows.
    void Open(const QString& eyd, QSize player = {640, 480}, QSize eyedat = {640, 480},
              Background background = Background::None, const QString& backgroundFile = {})
    {
        TFOpen& dialog = *Probe(*Form).FOpen;
        // Starts from what the dialog already holds, so fields the caller does not set, such as
        // the other background's file name, keep their earlier values.
        TRecordingParameters entries = dialog.Parameters();
        entries.EyedatFilename = eyd;
        entries.EyedatSize = eyedat;
        entries.PlayerSize = player;
        entries.VideoChosen = background == Background::Video;
        entries.BitmapChosen = background == Background::Picture;
        (entries.BitmapChosen ? entries.BitmapFilename : entries.AVIVideoFilename) = backgroundFile;
        dialog.SetParameters(entries);
        // Queued before the dialog shows: the zero-delay timer fires inside the dialog's own event
        // loop, and Return presses its default button.
        AnswerDialog(dialog, [&dialog] { QTest::keyClick(&dialog, Qt::Key_Return); });
        // Calls the Open handler directly; when it returns the dialog has closed and the recording
        // is open or its failure is in Log.
        Form->FileOpenActionExecute();
    }

    // Runs `actions` once `dialog` is showing; closes it if they leave it open.
    static void AnswerDialog(QDialog& dialog, std::function<void()> actions)
    {
        // The dialog is the timer's context, so the call is dropped if the dialog goes first;
        // actions is copied into the lambda because the caller's object no longer exists when the
        // timer fires.
        QTimer::singleShot(0, &dialog, [&dialog, actions] {
            actions();
            // Rejecting a dialog that is still open keeps a test whose actions did not close it
            // from waiting forever in its modal loop.
            if (dialog.isVisible())
                dialog.reject();
        });
    }

    // A still picture of one blue, saved as PNG in the test folder.
    QString BluePicture(const QString& name, int width, int height)
    {
        // Format_RGB32 keeps the fill exact, so tests can compare pixels with qRgb(0, 0, 255).
        QImage still(width, height, QImage::Format_RGB32);
        still.fill(Qt::blue);
        const QString path = Dir.filePath(name);
        EXPECT_TRUE(still.save(path));
        return path;
    }

    QString Panel(int i) const { return Probe(*Form).StatusPanels[i]->text(); }

    // File > Save As..., answered with `typed` as the file name and Save; the
    // export runs on while the window goes on.
    void StartSaveAs(const QString& typed) const
    {
        // Types into the field named AVIFilenameEdit and presses Return; the lambda captures this
        // and typed, and reaches the dialog through a new probe.
        AnswerDialog(*Probe(*Form).FSave, [this, typed] {
            Control<TFilenameEdit>(*Probe(*Form).FSave, "AVIFilenameEdit")->SetText(typed);
            QTest::keyClick(Probe(*Form).FSave, Qt::Key_Return);
        });
        // Returns once the dialog has closed and the export has begun; the worker keeps writing
        // while the test goes on.
        Probe(*Form).FileSaveAsAction->trigger();
    }
    // The same, waiting until the export has ended.
    void SaveAs(const QString& typed) const
    {
        StartSaveAs(typed);
        // Waits up to 60 s for the runner to stop; on a timeout only an expectation fails and the
        // test carries on.
        EXPECT_TRUE(QTest::qWaitFor([this] { return !Probe(*Form).SaveAs().Running(); }, 60000));
    }
    // Reads the window's composed bitmap in the picture's own pixels, not the widget on screen;
    // the letterbox test grabs the widget instead.
    QRgb Shown(int x, int y) const { return Probe(*Form).Image32->Bitmap().pixel(x, y); }

    QStringList SettingsLines() const
    {
        QFile file(Form->SettingsPath());
        EXPECT_TRUE(file.open(QIODevice::ReadOnly));
        // The file's lines end in CRLF, so a final line break leaves a last empty entry, as the
        // cleared-directories check expects.
        return QString::fromUtf8(file.readAll()).split("\r\n");
    }

    bool WaitUntilPaused(int ms = 5000) const
    {
        // Playback counts as paused once the threaded timer is off; returns false if it is still
        // on after ms milliseconds.
        return QTest::qWaitFor([this] { return !Probe(*Form).Timer->Enabled(); }, ms);
    }

    // Makes the window the active one, so that it takes the keys.
    bool Activate() const
    {
        Form->activateWindow();
        // Returns whether Qt reported this window active before QTest's default wait ran out.
        return QTest::qWaitFor([this] { return QApplication::activeWindow() == Form.get(); });
    }

    // Sends the key to the window's QWindow, so it passes through focus and shortcut handling
    // instead of going to one chosen widget.
    void Press(Qt::Key key) const { QTest::keyClick(Form->windowHandle(), key); }

    QTemporaryDir Dir;
    // Collects what the window reports; tests read Log.Messages and expect it empty when nothing
    // went wrong.
    MessageLog Log;
    std::unique_ptr<TMainForm> Form;
};

TEST_F(MainFormTest, StartsWithoutRecordingAndWithDefaults)
{
    // A fresh window with no settings file in Dir, so every value checked below is a default.
    TMainForm& form = Start();
    EXPECT_EQ(form.windowTitle(), "Vistrel");
    for (QAction* a :
         {Probe(form).FileSaveAsAction, Probe(form).FileCloseAction, Probe(form).ToolsCalibrateEyedatAction,
          Probe(form).PlayAction, Probe(form).StartAction, Probe(form).RewindAction, Probe(form).ForwardAction,
          Probe(form).EndAction, Probe(form).FullscreenAction})
        EXPECT_FALSE(a->isEnabled()) << a->text().toStdString();
    for (QAction* a : {Probe(form).FileOpenAction, Probe(form).FileExitAction, Probe(form).ToolsEnvironentOptionsAction,
                       Probe(form).HelpTopicsAction, Probe(form).HelpAboutAction})
        EXPECT_TRUE(a->isEnabled()) << a->text().toStdString();
    EXPECT_FALSE(Probe(form).TimeRuler->isEnabled());
    EXPECT_FALSE(Probe(form).MIResolution->isEnabled());
    // Mid grey fills the picture while no recording is open; the same grey comes back after Close.
    EXPECT_EQ(Shown(0, 0), qRgb(127, 127, 127));
    EXPECT_EQ(form.Settings().LineWidth, 1);
    EXPECT_EQ(form.Settings().DrawLength, 2);
    EXPECT_EQ(form.Settings().FrameRate, 30);
    EXPECT_TRUE(Log.Messages.isEmpty());
    // Starting alone writes no settings file; the first open writes it.
    EXPECT_FALSE(QFile::exists(form.SettingsPath()));
}

TEST_F(MainFormTest, OpensPausedAtTimeZeroAndClosesAgain)
{
    TMainForm& form = Start();
    // 600 samples at 60 per second: frames 0 to 599, spanning 10 s.
    const QString eyd = Recording("line.eyd", 60, LineSamples(600));
    Open(eyd);
    ASSERT_TRUE(Log.Messages.isEmpty()) << Log.Messages.join('\n').toStdString();

    EXPECT_EQ(form.windowTitle(), "Vistrel - " + eyd + "  [Paused]");
    EXPECT_EQ(Probe(form).PlayAction->text(), "&Play\tSpace");
    // The frame panel shows the current index with the last index in brackets; the time panel
    // shows the current time and the length, each to hundredths.
    EXPECT_EQ(Panel(0), "Frame 0 (599)");
    EXPECT_EQ(Panel(1), "Time 0:00:00.00 (0:00:10.00)");
    EXPECT_EQ(Panel(2), "");
    EXPECT_EQ(Probe(form).Image32->size(), QSize(640, 480));
    EXPECT_EQ(Shown(0, 50), PointRed);
    EXPECT_EQ(Shown(20, 50), qRgb(255, 255, 255));
    EXPECT_TRUE(Probe(form).TimeRuler->isEnabled());
    EXPECT_EQ(Probe(form).Playback.Timeline().Length, 10000);
    // One sample is 1000/60 ≈ 16.67 ms, taken as 17 ms per arrow key.
    EXPECT_EQ(Probe(form).TimeRuler->ScrollChangeKeyDown(), 17);
    // The ruler shows the file name alone, in capitals.
    EXPECT_EQ(Probe(form).TimeRuler->EyedatFilename(), "LINE.EYD");
    EXPECT_FALSE(Probe(form).Playback.Timeline().VideoEnabled);
    // With eye data and player both 640x480 the calibration is offset 0, 0 at full size.
    EXPECT_EQ(form.Session().Calibration(), (TCalibration{0, 0, 640, 480}));

    // The opened file's directory, with a trailing slash, is the single most-recent directory in
    // memory, in the menu and in the file.
    const QString directory = Dir.filePath("rec") + "/";
    EXPECT_EQ(form.Mruds().Directories(), QStringList{directory});
    EXPECT_EQ(form.MRUDSubRoot()->actions().size(), 1);
    const QStringList lines = SettingsLines();
    // Fifteen lines: the section header, eleven values, an empty line, then the directories
    // section; other tests show index 3 is the line width, index 4 the draw length and index 8 the
    // current point colour.
    EXPECT_EQ(lines.mid(0, 15), (QStringList{"[ENVIRONMENT]", "16777215", "0", "1", "2", "F", "255", "0", "255", "5",
                                             "T", "30", "", "[MRUD]", directory}));

    // Close empties the title, the panels and the picture, and turns the eye data off.
    Probe(form).FileCloseAction->trigger();
    EXPECT_EQ(form.windowTitle(), "Vistrel");
    EXPECT_FALSE(Probe(form).PlayAction->isEnabled());
    EXPECT_FALSE(Probe(form).ToolsEnvironentOptionsAction->isEnabled());
    EXPECT_EQ(Shown(0, 50), qRgb(127, 127, 127));
    EXPECT_EQ(Panel(0), "");
    EXPECT_EQ(Panel(1), "");
    EXPECT_FALSE(form.Session().Eyedata().Active());
}

TEST_F(MainFormTest, ScalesTheEyeDataToThePlayerSize)
{
    TMainForm& form = Start();
    // Ten samples at (130, 120) of 260x240 eye data in an 800x600 player: x scales by 800/260 and
    // y by 600/240, so the point lands at (400, 300).
    Open(Recording("centre.eyd", 50, std::vector<TSample>(10, TSample{130, 120, 5})), {800, 600}, {260, 240});
    EXPECT_EQ(form.Session().Calibration(), (TCalibration{0, 0, 800, 600}));
    EXPECT_EQ(Probe(form).Image32->size(), QSize(800, 600));
    EXPECT_EQ(Shown(400, 300), PointRed);
    // Nothing is drawn where the unscaled coordinates would put it.
    EXPECT_EQ(Shown(130, 120), qRgb(255, 255, 255));
    // At 50 samples per second one sample is 20 ms, which becomes the arrow-key step.
    EXPECT_EQ(Probe(form).TimeRuler->ScrollChangeKeyDown(), 20);
}

TEST_F(MainFormTest, UnreadableRecordingIsReportedAndNothingStaysOpen)
{
    TMainForm& form = Start();
    // Bytes that are no recording at all: the open fails with a single error.
    const QString eyd = WriteFile("rec/broken.eyd", "not a recording");
    Open(eyd);
    ASSERT_EQ(Log.Messages.size(), 1);
    EXPECT_TRUE(Log.Messages[0].startsWith("Error: ")) << Log.Messages[0].toStdString();
    EXPECT_EQ(form.windowTitle(), "Vistrel");
    EXPECT_FALSE(Probe(form).PlayAction->isEnabled());
    EXPECT_FALSE(form.RecordingOpen());
    // The directory is remembered although the open failed, and is written as the first directory
    // line, index 14.
    EXPECT_EQ(form.Mruds().Directories().value(0), Dir.filePath("rec") + "/");
    EXPECT_EQ(SettingsLines().value(14), Dir.filePath("rec") + "/");
}

// A recording whose data ends before its file does opens with what was read,
// and a warning says how much and where reading stopped.
TEST_F(MainFormTest, PartlyReadRecordingOpensWithAWarning)
{
    TMainForm& form = Start();
    // 60 good samples followed by 300 bytes of Z: the reader stops where the junk begins and keeps
    // the 60 it read.
    const QString eyd = Recording("damaged.eyd", 60, LineSamples(60));
    QFile file(eyd);
    ASSERT_TRUE(file.open(QIODevice::Append));
    file.write(QByteArray(300, 'Z'));
    file.close();
    Open(eyd);
    ASSERT_EQ(Log.Messages.size(), 1);
    EXPECT_TRUE(Log.Messages[0].startsWith("Warning: The recording " + eyd + " may be damaged. Reading stopped at byte "))
        << Log.Messages[0].toStdString();
    EXPECT_TRUE(Log.Messages[0].contains(", after 60 samples, ")) << Log.Messages[0].toStdString();
    EXPECT_TRUE(form.RecordingOpen());
}

TEST_F(MainFormTest, BackgroundThatFailsLeavesTheRecordingOpenWithout)
{
    TMainForm& form = Start();
    // Starts like a RIFF file but holds no video.
    const QString bad = WriteFile("bad.avi", "RIFF nonsense");
    Open(Recording("line.eyd", 60, LineSamples(60)), {640, 480}, {640, 480}, Background::Video, bad);
    ASSERT_EQ(Log.Messages.size(), 1);
    EXPECT_TRUE(Log.Messages[0].startsWith("Error: Cannot open")) << Log.Messages[0].toStdString();
    EXPECT_TRUE(Probe(form).PlayAction->isEnabled());
    // After the failure the dialog holds neither background choice.
    EXPECT_FALSE(Probe(form).FOpen->Parameters().VideoChosen);
    EXPECT_FALSE(Probe(form).FOpen->Parameters().BitmapChosen);
    EXPECT_FALSE(Probe(form).Playback.Timeline().VideoEnabled);
    // With no background, the empty picture shows where the video would have been.
    EXPECT_EQ(Shown(300, 300), qRgb(255, 255, 255));
}

TEST_F(MainFormTest, StillPictureBackground)
{
    Start();
    // Half the player's size in each direction; blue at (600, 400) shows the still covers the
    // whole 640x480 player.
    const QString png = BluePicture("still.png", 320, 240);
    Open(Recording("line.eyd", 60, LineSamples(60)), {640, 480}, {640, 480}, Background::Picture, png);
    ASSERT_TRUE(Log.Messages.isEmpty()) << Log.Messages.join('\n').toStdString();
    EXPECT_EQ(Shown(600, 400), qRgb(0, 0, 255));
}

TEST_F(MainFormTest, VideoFollowsItsOffsetOnTheRuler)
{
    TMainForm& form = Start();
    // 50 frames at 25 per second: 2000 ms of red video, which the ruler and timeline report as the
    // video's length.
    const QString avi = WriteColourVideo(Dir.filePath("red.avi"), "red", 160, 120, 50, 25);
    Open(Recording("line.eyd", 60, LineSamples(600)), {640, 480}, {640, 480}, Background::Video, avi);
    ASSERT_TRUE(Log.Messages.isEmpty()) << Log.Messages.join('\n').toStdString();
    EXPECT_TRUE(Probe(form).Playback.Timeline().VideoEnabled);
    EXPECT_EQ(Probe(form).Playback.Timeline().VideoLength, 2000);
    EXPECT_EQ(Probe(form).TimeRuler->AviFilename(), "RED.AVI");
    EXPECT_GT(qRed(Shown(300, 300)), 200);
    EXPECT_LT(qGreen(Shown(300, 300)), 60);

    struct Case
    {
        int aviStart;
        const char* offsetText;
    };
    // While the video bar is being dragged, panel 0 shows the offset instead of the frame; an
    // offset of zero is written with a minus sign.
    for (const Case& c : {Case{1000, "0:00:01.00"}, Case{0, "-0:00:00.00"}, Case{-1000, "-0:00:01.00"}}) {
        Probe(form).Playback.SetVideoOffset(c.aviStart);
        form.TimeRulerAviMove();
        EXPECT_EQ(Panel(0), c.offsetText);
    }
    // Released 1 s later than the eye data: at time 0 there is no video yet.
    Probe(form).Playback.SetVideoOffset(1000);
    // TimeRulerAviChange redraws the picture at the current time and puts the frame back into
    // panel 0, unlike TimeRulerAviMove above.
    form.TimeRulerAviChange();
    EXPECT_EQ(Shown(300, 300), qRgb(255, 255, 255));
    EXPECT_EQ(Panel(0), "Frame 0 (599)");
    // Video frames last 40 ms and the video starts at 1000 ms: 990 ms is 10 ms before it and still
    // gives frame 0, 959 ms is 41 ms before and gives -1 (no frame), and 1080 ms is 80 ms in,
    // frame 2.
    EXPECT_EQ(form.Session().VideoFrameAt(990, form.Playback().VideoOffset()), 0);
    EXPECT_EQ(form.Session().VideoFrameAt(959, form.Playback().VideoOffset()), -1);
    EXPECT_EQ(form.Session().VideoFrameAt(1080, form.Playback().VideoOffset()), 2);
}

// What a person does on the ruler reaches the playback and shows in the picture at once.
TEST_F(MainFormTest, ClicksAndDragsOnTheRulerShowInThePicture)
{
    TMainForm& form = Start();
    const QString avi = WriteColourVideo(Dir.filePath("red.avi"), "red", 160, 120, 50, 25);
    Open(Recording("line.eyd", 60, LineSamples(600)), {640, 480}, {640, 480}, Background::Video, avi);
    ASSERT_TRUE(Log.Messages.isEmpty()) << Log.Messages.join('\n').toStdString();
    TTimeRuler& ruler = *Probe(form).TimeRuler;
    // Maps a point inside the ruler's contents to widget coordinates, so the frame margin does not
    // shift the clicks.
    const auto at = [&ruler](int x, int y) { return ruler.contentsRect().topLeft() + QPoint(x, y); };
    constexpr int marker = 56; // the current time's column, with the player's 8-point font
    constexpr int scale = 5;
    constexpr int videoBand = 48;

    // Clicking 100 pixels right of the marker on the scale row seeks from 0 to 2500 ms: 25 ms per
    // pixel, so 40 pixels make one second.
    QTest::mouseClick(&ruler, Qt::LeftButton, {}, at(marker + 100, scale));
    EXPECT_EQ(Probe(form).Playback.CurrentTime(), 2500);
    EXPECT_EQ(Panel(0), "Frame 150 (599)");
    EXPECT_EQ(Panel(1), "Time 0:00:02.50 (0:00:10.00)");
    // Sample 150 is drawn at (150, 50): 2500 ms × 60 per second / 1000.
    EXPECT_EQ(Shown(150, 50), PointRed);

    // The video bar spans 0 to 2 s, here 100 pixels left of the marker on: dragged
    // 40 pixels to the right, the video starts 1 s later.
    ruler.repaint();
    QTest::mousePress(&ruler, Qt::LeftButton, {}, at(20, videoBand));
    // At 2500 ms the video's 0 s sits 100 pixels left of the marker, so a press at x = 20 is on
    // its bar; moving 40 pixels is 40 × 25 = 1000 ms.
    QTest::mouseMove(&ruler, at(60, videoBand));
    // The offset follows during the drag, before the release.
    EXPECT_EQ(Probe(form).Playback.VideoOffset(), 1000);
    EXPECT_EQ(Panel(0), "0:00:01.00");
    QTest::mouseRelease(&ruler, Qt::LeftButton, {}, at(60, videoBand));
    EXPECT_EQ(Panel(0), "Frame 150 (599)");
    // With the video starting at 1000 ms, 2500 ms is 1500 ms into it: 1500 / 40 = 37.5, shown as
    // frame 37.
    EXPECT_EQ(form.Session().VideoFrameAt(2500, Probe(form).Playback.VideoOffset()), 37);
}

TEST_F(MainFormTest, SeekingWhilePausedShowsThatMoment)
{
    TMainForm& form = Start();
    Open(Recording("line.eyd", 60, LineSamples(600)));
    struct Case
    {
        int time;
        const char* frame;
        const char* timeText;
    };
    // The frame truncates toward zero (2500 → 150, -250 → -15, -10 → -0.6 → 0, 5995 → 359.7 →
    // 359), while the time text rounds to hundredths (1017 → 1.02, 5995 → 6.00).
    for (const Case& c : {Case{2500, "Frame 150 (599)", "Time 0:00:02.50 (0:00:10.00)"},
                          // Sample 60 starts at exactly 1000 ms.
                          Case{1000, "Frame 60 (599)", "Time 0:00:01.00 (0:00:10.00)"},
                          Case{1017, "Frame 61 (599)", "Time 0:00:01.02 (0:00:10.00)"},
                          Case{-250, "Frame -15 (599)", "Time -0:00:00.25 (0:00:10.00)"},
                          Case{-10, "Frame 0 (599)", "Time -0:00:00.01 (0:00:10.00)"},
                          Case{5995, "Frame 359 (599)", "Time 0:00:06.00 (0:00:10.00)"}}) {
        SCOPED_TRACE(c.time);
        Probe(form).Playback.SetCurrentTime(c.time);
        EXPECT_EQ(Panel(0), c.frame);
        EXPECT_EQ(Panel(1), c.timeText);
        // Seeking while paused moves the clock as well, so clock and current time agree.
        EXPECT_EQ(Probe(form).Playback.ClockTime(), c.time);
    }
    Probe(form).Playback.SetCurrentTime(2500);
    EXPECT_EQ(Shown(150, 50), PointRed);
    Probe(form).Playback.SetCurrentTime(-250);
    // Before the first sample no point is drawn at all.
    EXPECT_EQ(Shown(0, 50), qRgb(255, 255, 255));

    // With range mode off, End and Start go to the recording's length and to zero.
    Probe(form).EndAction->trigger();
    EXPECT_EQ(Probe(form).Playback.CurrentTime(), 10000);
    Probe(form).StartAction->trigger();
    EXPECT_EQ(Probe(form).Playback.CurrentTime(), 0);
}

TEST_F(MainFormTest, PlaysInRealTimeAndStopsAtTheEnd)
{
    TMainForm& form = Start();
    // 30 samples at 60 per second: 500 ms, last frame 29.
    const QString eyd = Recording("short.eyd", 60, LineSamples(30));
    Open(eyd);
    Probe(form).PlayAction->trigger();
    EXPECT_EQ(form.windowTitle(), "Vistrel - " + eyd + "  [Running]");
    EXPECT_EQ(Probe(form).PlayAction->text(), "&Pause\tSpace");
    // Playing runs in real time, so this waits up to 5 s for a half-second recording to end.
    ASSERT_TRUE(WaitUntilPaused());
    EXPECT_EQ(form.windowTitle(), "Vistrel - " + eyd + "  [Paused]");
    EXPECT_EQ(Probe(form).PlayAction->text(), "&Play\tSpace");
    EXPECT_EQ(Panel(0), "Frame 29 (29)");
    EXPECT_EQ(Panel(1), "Time 0:00:00.50 (0:00:00.50)");
    // Playback stops with the clock exactly at the length, not past it, and shows the last sample.
    EXPECT_EQ(Probe(form).Playback.ClockTime(), 500);
    EXPECT_EQ(Probe(form).Playback.CurrentTime(), 500);
    EXPECT_EQ(Shown(29, 50), PointRed);

    // Playing from the end stops again at the first tick.
    Probe(form).PlayAction->trigger();
    // The clock is already at the end, so after the first tick it is still 500 ms.
    ASSERT_TRUE(WaitUntilPaused());
    EXPECT_EQ(Probe(form).Playback.ClockTime(), 500);
}

// The end shows the last sample, as playing stops on it, however the time got
// there and whatever redraws it.
TEST_F(MainFormTest, TheEndShowsTheLastSampleHoweverItIsReached)
{
    TMainForm& form = Start();
    // 30 samples at 50 per second: 600 ms, with the last sample drawn at (29, 50).
    Open(Recording("short.eyd", 50, LineSamples(30)));
    // One probe serves the whole test; it stays valid because no second window is started.
    const TMainFormProbe p = Probe(form);
    const auto playToTheEnd = [&] {
        p.Playback.SetCurrentTime(0);
        p.PlayAction->trigger();
        ASSERT_TRUE(WaitUntilPaused());
    };
    // Every way starts from 300 ms, so each must draw the last sample itself.
    const std::pair<const char*, std::function<void()>> ways[] = {
        {"End", [&] { p.EndAction->trigger(); }},
        {"the ruler's time", [&] { p.Playback.SetCurrentTime(600); }},
        {"playing to the end", playToTheEnd},
        {"a redraw after playing to the end",
         [&] {
             playToTheEnd();
             // Show Fixations on and off again, each drawing the time shown.
             p.ToolsShowFixationsAction->trigger();
             p.ToolsShowFixationsAction->trigger();
         }},
    };
    for (const auto& [way, reach] : ways) {
        SCOPED_TRACE(way);
        p.Playback.SetCurrentTime(300);
        // Checks the test's own premise: at 300 ms the point must not already sit on the last
        // sample's spot.
        ASSERT_NE(Shown(29, 50), PointRed);
        reach();
        EXPECT_EQ(p.Playback.CurrentTime(), 600);
        EXPECT_EQ(Panel(0), "Frame 29 (29)");
        EXPECT_EQ(Shown(29, 50), PointRed);
    }
}

TEST_F(MainFormTest, RangeModeJumpsToTheRangeAndStopsAtItsEnd)
{
    TMainForm& form = Start();
    Open(Recording("line.eyd", 60, LineSamples(600)));
    Probe(form).Playback.SetCurrentTime(10);
    // Turning range mode on sets the range from 2 s to 6 s after the current time: 10 ms gives
    // 2010 to 6010.
    Probe(form).RangeSelectMenuItem->trigger();
    EXPECT_TRUE(Probe(form).RangeSelectMenuItem->isChecked());
    EXPECT_TRUE(Probe(form).Playback.RangeMode());
    EXPECT_EQ(Probe(form).Playback.RangeStart(), 2010);
    EXPECT_EQ(Probe(form).Playback.RangeEnd(), 6010);

    Probe(form).Playback.SetRangeStart(200);
    Probe(form).Playback.SetRangeEnd(400);
    Probe(form).Playback.SetCurrentTime(0);
    // Play from before the range jumps to the range's start first.
    Probe(form).PlayAction->trigger();
    EXPECT_EQ(Probe(form).Playback.CurrentTime(), 200);
    ASSERT_TRUE(WaitUntilPaused());
    // Playback stops with the clock at the range's end; the time panel's length stays the
    // recording's 10 s.
    EXPECT_EQ(Probe(form).Playback.ClockTime(), 400);
    EXPECT_EQ(Panel(1), "Time 0:00:00.40 (0:00:10.00)");
    // In range mode Start and End go to the range's ends.
    Probe(form).StartAction->trigger();
    EXPECT_EQ(Probe(form).Playback.CurrentTime(), 200);
    Probe(form).EndAction->trigger();
    EXPECT_EQ(Probe(form).Playback.CurrentTime(), 400);

    Probe(form).RangeSelectMenuItem->trigger();
    EXPECT_FALSE(Probe(form).RangeSelectMenuItem->isChecked());
    EXPECT_FALSE(Probe(form).Playback.RangeMode());
    // Turning range mode off keeps the range's values.
    EXPECT_EQ(Probe(form).Playback.RangeEnd(), 400);

    // The range stays for the next recording.
    Probe(form).RangeSelectMenuItem->trigger();
    Open(Recording("other.eyd", 60, LineSamples(60)));
    EXPECT_TRUE(Probe(form).RangeSelectMenuItem->isChecked());
    EXPECT_EQ(Probe(form).Playback.RangeStart(), 2400);
}

TEST_F(MainFormTest, SpaceTogglesPlayOnlyWithARecordingInTheActiveWindow)
{
    TMainForm& form = Start();
    form.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    // With nothing open, Space does not start the timer.
    QTest::keyClick(form.windowHandle(), Qt::Key_Space);
    EXPECT_FALSE(Probe(form).Timer->Enabled());

    Open(Recording("line.eyd", 60, LineSamples(600)));
    form.activateWindow();
    ASSERT_TRUE(QTest::qWaitFor([&form] { return QApplication::activeWindow() == &form; }));
    // Space reaches the window and toggles the timer on, then off.
    QTest::keyClick(form.windowHandle(), Qt::Key_Space);
    EXPECT_TRUE(Probe(form).Timer->Enabled());
    QTest::keyClick(form.windowHandle(), Qt::Key_Space);
    EXPECT_FALSE(Probe(form).Timer->Enabled());

    // Esc leaves full screen.
    Probe(form).FullscreenAction->trigger();
    EXPECT_TRUE(Probe(form).FullscreenAction->isChecked());
    // In full screen the menu item reads Scaled and the status bar is hidden.
    EXPECT_EQ(Probe(form).MIFullscreen->text(), "&Scaled");
    EXPECT_FALSE(form.statusBar()->isVisible());
    QTest::keyClick(form.windowHandle(), Qt::Key_Escape);
    EXPECT_FALSE(Probe(form).FullscreenAction->isChecked());
    EXPECT_EQ(Probe(form).MIFullscreen->text(), "&Fullscreen");
    EXPECT_TRUE(form.statusBar()->isVisible());
    // Leaving full screen shows the controls panel again.
    EXPECT_TRUE(Probe(form).ControlsPanel->isVisible());

    // With a modal dialog in front Space does nothing in the player.
    AnswerDialog(*Probe(form).FOptions, [&form] { QTest::keyClick(form.windowHandle(), Qt::Key_Space); });
    Probe(form).ToolsEnvironentOptionsAction->trigger();
    EXPECT_FALSE(Probe(form).Timer->Enabled());
    // The dialog took activation, so the window is made active again before the arrow keys.
    form.activateWindow();
    ASSERT_TRUE(QTest::qWaitFor([&form] { return QApplication::activeWindow() == &form; }));

    // Outside calibration mode the arrow keys reach the ruler.
    const int before = Probe(form).Playback.CurrentTime();
    Probe(form).TimeRuler->setFocus();
    QTest::keyClick(form.windowHandle(), Qt::Key_Right);
    // 17 ms, one 60 Hz sample, is the ruler's step.
    EXPECT_EQ(Probe(form).Playback.CurrentTime(), before + 17);
    // Outside calibration mode MoveCalibration refuses the key and returns false.
    EXPECT_FALSE(form.MoveCalibration(Qt::Key_Right));
}

TEST_F(MainFormTest, ShortcutsShowInMenusAndToolTipsAndWork)
{
    TMainForm& form = Start();
    const TMainFormProbe p = Probe(form);
    struct Case
    {
        QAction* action;
        QList<QKeySequence> keys; // bound; none for keys the window answers itself
        QString toolTip;
    };
    // Save As has two bound keys; its tool tip names only the first.
    const Case cases[] = {
        {p.FileOpenAction, {QKeySequence("Ctrl+O")}, "Open (Ctrl+O)"},
        {p.FileSaveAsAction, {QKeySequence("Ctrl+S"), QKeySequence("Ctrl+Shift+S")}, "Save As (Ctrl+S)"},
        {p.FileCloseAction, {QKeySequence("Ctrl+W")}, "Close (Ctrl+W)"},
        {p.FileExitAction, {QKeySequence("Ctrl+Q")}, "Exit (Ctrl+Q)"},
        {p.HelpTopicsAction, {QKeySequence("F1")}, "Help Topics (F1)"},
        {p.FullscreenAction, {QKeySequence("F11")}, "Fullscreen (F11)"},
        {p.PlayAction, {}, "Play (Space)"},
        {p.StartAction, {}, "Start (Home)"},
        {p.RewindAction, {}, "Rewind (,)"},
        {p.ForwardAction, {}, "Forward (.)"},
        {p.EndAction, {}, "End (End)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.toolTip.toStdString());
        EXPECT_EQ(c.action->shortcuts(), c.keys);
        EXPECT_EQ(c.action->toolTip(), c.toolTip);
        // A menu shows a bound key itself, a key of the window's own after a tab.
        if (c.keys.isEmpty()) {
            // section('(', 1) takes the text after the bracket and chopped(1) drops the closing
            // one: "Play (Space)" gives "Space", so the text must end with a tab and Space.
            EXPECT_TRUE(c.action->text().endsWith('\t' + c.toolTip.section('(', 1).chopped(1)));
        }
    }
    // The tool buttons show their command's tip.
    EXPECT_EQ(p.ToolButton1->toolTip(), "Play (Space)");
    EXPECT_EQ(p.ToolButton8->toolTip(), "Fullscreen (F11)");
    // The Fullscreen menu item carries F11 itself, apart from the action.
    EXPECT_EQ(p.MIFullscreen->shortcut(), QKeySequence("F11"));

    // The keys work through the window, as a person presses them.
    Open(Recording("line.eyd", 60, LineSamples(600)));
    ASSERT_TRUE(Activate());
    p.PlayAction->trigger();
    // While playing, the Play button's tip and the action's text name Pause.
    EXPECT_EQ(p.ToolButton1->toolTip(), "Pause (Space)");
    EXPECT_EQ(p.PlayAction->text(), "&Pause\tSpace");
    p.PlayAction->trigger();
    // Whether the key shows the dialog; a timer, not a posted call, answers it,
    // since pressing Ctrl already delivers the posted events.
    const auto keyShows = [&](QDialog& dialog, QKeyCombination key) {
        // The timer polls every 10 ms from inside the dialog's modal loop; the first poll that
        // finds the dialog visible records it and rejects it, which ends the loop and lets
        // keyClick return.
        bool shown = false;
        QTimer answer;
        // The dialog is the connection's context; the timer itself stops when this lambda returns.
        QObject::connect(&answer, &QTimer::timeout, &dialog, [&] {
            if (dialog.isVisible()) {
                shown = true;
                dialog.reject();
            }
        });
        answer.start(10);
        EXPECT_TRUE(Activate());
        QTest::keyClick(form.windowHandle(), key.key(), key.keyboardModifiers());
        return shown;
    };
    EXPECT_TRUE(keyShows(*p.FOpen, Qt::CTRL | Qt::Key_O));
    EXPECT_TRUE(keyShows(*p.FSave, Qt::CTRL | Qt::Key_S));
    // Ctrl+Shift+S reaches the same dialog through the second shortcut.
    EXPECT_TRUE(keyShows(*p.FSave, Qt::CTRL | Qt::SHIFT | Qt::Key_S));
    ASSERT_TRUE(Activate());
    QTest::keyClick(form.windowHandle(), Qt::Key_F1);
    // Finds the help window by its title among all top-level widgets, or returns nullptr.
    const auto helpShown = [] {
        for (QWidget* window : QApplication::topLevelWidgets())
            if (window->windowTitle() == "Vistrel Help" && window->isVisible())
                return window;
        return static_cast<QWidget*>(nullptr);
    };
    ASSERT_NE(helpShown(), nullptr);
    helpShown()->close();
    // F11 is tried in full screen below.
    ASSERT_TRUE(Activate());
    QTest::keyClick(form.windowHandle(), Qt::Key_W, Qt::ControlModifier);
    // Ctrl+W closes the recording; Ctrl+Q then hides the window.
    EXPECT_FALSE(form.RecordingOpen());
    QTest::keyClick(form.windowHandle(), Qt::Key_Q, Qt::ControlModifier);
    EXPECT_FALSE(form.isVisible());
}

// However full screen was entered, the playback keys work there as in the
// window, and F11 and Esc leave it.
TEST_F(MainFormTest, EveryPlaybackKeyWorksInFullScreen)
{
    // Three ways in: the tool button, the key and the menu item.
    const std::pair<const char*, std::function<void(TMainForm&)>> ways[] = {
        {"button", [](TMainForm& form) { QTest::mouseClick(Probe(form).ToolButton8, Qt::LeftButton); }},
        {"F11", [](TMainForm& form) { QTest::keyClick(form.windowHandle(), Qt::Key_F11); }},
        {"menu item", [](TMainForm& form) { Probe(form).MIFullscreen->trigger(); }},
    };
    for (const auto& [way, enter] : ways) {
        SCOPED_TRACE(way);
        // A window of its own each time: the offscreen platform does not make
        // a window active again once its frame has been taken away and back.
        TMainForm& form = Start();
        Open(Recording("line.eyd", 60, LineSamples(600)));
        const TMainFormProbe p = Probe(form);
        ASSERT_TRUE(Activate());
        enter(form);
        // Lets the window's state change be delivered before the checks.
        QApplication::processEvents();
        ASSERT_TRUE(p.FullscreenAction->isChecked());
        Press(Qt::Key_Space);
        EXPECT_TRUE(p.Timer->Enabled());
        Press(Qt::Key_Space);
        ASSERT_TRUE(WaitUntilPaused());
        p.Playback.SetCurrentTime(1000);
        // From 1000 ms, Period steps forward and two Commas then come back below 1000.
        Press(Qt::Key_Period);
        EXPECT_GT(p.Playback.CurrentTime(), 1000);
        Press(Qt::Key_Comma);
        Press(Qt::Key_Comma);
        EXPECT_LT(p.Playback.CurrentTime(), 1000);
        Press(Qt::Key_End);
        // In full screen, End and Home still reach 10 s and 0.
        EXPECT_EQ(p.Playback.CurrentTime(), 10000);
        Press(Qt::Key_Home);
        EXPECT_EQ(p.Playback.CurrentTime(), 0);
        Press(Qt::Key_BracketRight);
        // ] and [ move the speed index one step up from normal and back again.
        EXPECT_EQ(p.Playback.SpeedIndex(), TScaledClock::NormalSpeed + 1);
        Press(Qt::Key_BracketLeft);
        EXPECT_EQ(p.Playback.SpeedIndex(), TScaledClock::NormalSpeed);
        // The F11 way leaves full screen by F11, the other two by Esc.
        Press(way == std::string("F11") ? Qt::Key_F11 : Qt::Key_Escape);
        EXPECT_FALSE(p.FullscreenAction->isChecked());
    }
}

// The picture keeps its shape in any window: the gaze lands on its scene point,
// and the pointer names the picture's own pixel.
TEST_F(MainFormTest, PictureKeepsItsShapeAndPointerMapsBackInAnyWindow)
{
    TMainForm& form = Start();
    const TMainFormProbe p = Probe(form);
    Open(Recording("line.eyd", 60, LineSamples(600)), {640, 480}, {640, 480}, Background::Picture,
         BluePicture("still.png", 640, 480));
    p.Playback.SetCurrentTime(5000); // sample 300 at (300, 50)
    // Each step resizes from the last one: 600 wider, then 500 taller, then 320 narrower, then
    // unchanged, so borders appear on either side.
    for (const QSize grow : {QSize(600, 0), QSize(0, 500), QSize(-320, 0), QSize(0, 0)}) {
        SCOPED_TRACE(testing::Message() << grow.width() << "," << grow.height());
        form.resize(form.size() + grow);
        QApplication::processEvents();
        // Grabs the widget itself, letterbox borders included, unlike Shown(), which reads only
        // the picture.
        const QImage shown = p.Image32->grab().toImage().convertToFormat(QImage::Format_RGB32);
        const TLetterbox box(QSize(640, 480), p.Image32->size());
        const QRect picture = box.PictureRect();
        // Width × 480 and height × 640 differ by less than 640, so the width is within 4/3 of a
        // pixel of 4/3 × height.
        EXPECT_LT(std::abs(picture.width() * 480 - picture.height() * 640), 640) << "4:3 at any size";
        EXPECT_TRUE(picture.width() == shown.width() || picture.height() == shown.height()) << "as large as fits";
        if (picture.left() > 0) {
            // Just outside the picture, on a side that has a border, the border colour shows.
            EXPECT_EQ(shown.pixel(picture.left() - 1, picture.center().y()), TImage32::BorderColor);
        }
        if (picture.top() > 0) {
            EXPECT_EQ(shown.pixel(picture.center().x(), picture.top() - 1), TImage32::BorderColor);
        }
        EXPECT_EQ(shown.pixel(picture.topLeft()), qRgb(0, 0, 255));
        // The scene point (300.5, 50.5), the middle of sample 300's pixel, maps to where the point
        // is drawn in the grabbed widget.
        EXPECT_EQ(shown.pixel(box.ToControl(QPointF(300.5, 50.5)).toPoint()), PointRed);

        // The pointer names the picture pixel drawn under it, within a control pixel's span.
        const QPointF near = box.ToControl(QPointF(100.5, 200.5));
        const QPoint at(int(near.x()), int(near.y()));
        const std::optional<QPoint> pixel = box.PixelAt(at);
        ASSERT_TRUE(pixel.has_value());
        // The allowed error grows with the scale: in a 320-pixel-wide picture each control pixel
        // covers 2 scene pixels, so up to 2 × (1 + 2) = 6.
        EXPECT_LE((*pixel - QPoint(100, 200)).manhattanLength(), 2 * (1 + 640 / picture.width()));
        QTest::mouseMove(p.Image32, at);
        const QString expected = QString("(%1, %2)").arg(pixel->x()).arg(pixel->y());
        // The pointer panel names the same pixel that PixelAt returned.
        EXPECT_TRUE(QTest::qWaitFor([&] { return Panel(2) == expected; }, 1000)) << Panel(2).toStdString();
        EXPECT_EQ(shown.pixel(at), qRgb(0, 0, 255));
        // Only when there is a border can (1, 1) lie outside the picture.
        if (picture.left() > 0 || picture.top() > 0) {
            QTest::mouseMove(p.Image32, QPoint(1, 1)); // a null point would mean the centre
            EXPECT_TRUE(QTest::qWaitFor([&] { return Panel(2).isEmpty(); }, 1000))
                << "over the border: " << Panel(2).toStdString();
        }
    }
}

TEST_F(MainFormTest, FinishedSaveAsSaysWhatItWroteAndWhere)
{
    TMainForm& form = Start();
    // 30 samples at 60 per second make 0.5 s, which is 15 frames at 30 per second.
    Open(Recording("line.eyd", 60, LineSamples(30)), {160, 120}, {640, 480});
    struct Case
    {
        QString typed;
        QString waiting;
        QString done;
    };
    // A name without an extension gets .avi; .mp4 and .MKV choose the container, and .MKV keeps
    // its capitals in the saved name.
    const Case cases[] = {
        {"clip", "Writing AVI video, please wait.", "Saved clip.avi (AVI video, 15 frames) in "},
        {"clip.mp4", "Writing MP4 video, please wait.", "Saved clip.mp4 (MP4 video, 15 frames) in "},
        {"clip.MKV", "Writing Matroska video, please wait.", "Saved clip.MKV (Matroska video, 15 frames) in "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed.toStdString());
        StartSaveAs(Dir.filePath(c.typed));
        // While writing, the wait panel's label names the format.
        EXPECT_EQ(Probe(form).PPleaseWait->findChild<QLabel*>()->text(), c.waiting);
        ASSERT_TRUE(QTest::qWaitFor([&] { return !Probe(form).SaveAs().Running(); }, 60000));
        ASSERT_TRUE(Log.Messages.isEmpty()) << Log.Messages.join('\n').toStdString();
        // The result stays in panel 3, with the folder in native separators.
        EXPECT_EQ(Panel(3), c.done + QDir::toNativeSeparators(Dir.path()));
        // A hint shows over it and gives it back.
        QTest::mouseMove(Probe(form).ToolButton1);
        ASSERT_TRUE(QTest::qWaitFor([&] { return Panel(3) == "Play"; }, 1000));
        QTest::mouseMove(Probe(form).Image32, QPoint(5, 5));
        EXPECT_TRUE(QTest::qWaitFor([&] { return Panel(3) == c.done + QDir::toNativeSeparators(Dir.path()); }, 1000));
    }
}

TEST_F(MainFormTest, HoldingForwardStepsOneSampleAtATimeUntilRelease)
{
    TMainForm& form = Start();
    // 50 per second: one sample is 20 ms, so times stay multiples of 20 and the frame is time /
    // 20.
    Open(Recording("fifty.eyd", 50, LineSamples(500)));
    QTest::mousePress(Probe(form).ToolButton5, Qt::LeftButton);
    // The press itself steps once, before any repeat.
    EXPECT_GE(Probe(form).Playback.CurrentTime(), 20);
    EXPECT_TRUE(Probe(form).ButtonTimerExists());
    // Held down, the button repeats until at least five samples (100 ms) have passed, within 3 s.
    EXPECT_TRUE(QTest::qWaitFor([&] { return Probe(form).Playback.CurrentTime() >= 100; }, 3000));
    QTest::mouseRelease(Probe(form).ToolButton5, Qt::LeftButton);
    EXPECT_FALSE(Probe(form).ButtonTimerExists());
    const int reached = Probe(form).Playback.CurrentTime();
    EXPECT_GE(reached, 100);
    EXPECT_EQ(reached % 20, 0);
    EXPECT_EQ(Panel(0), QString("Frame %1 (499)").arg(reached / 20));
    // After the release the time stays put.
    QTest::qWait(30);
    EXPECT_EQ(Probe(form).Playback.CurrentTime(), reached);

    // A single press and release of Rewind steps back.
    QTest::mousePress(Probe(form).ToolButton4, Qt::LeftButton);
    QTest::mouseRelease(Probe(form).ToolButton4, Qt::LeftButton);
    EXPECT_LT(Probe(form).Playback.CurrentTime(), reached);
}

TEST_F(MainFormTest, CalibrationModeMovesTheOverlayWithTheArrowKeys)
{
    TMainForm& form = Start();
    Open(Recording("line.eyd", 60, LineSamples(600)));
    // Sample 60 starts at 1000 ms.
    Probe(form).Playback.SetCurrentTime(1000);
    Probe(form).ToolsCalibrateEyedatAction->trigger();
    ASSERT_TRUE(Probe(form).CalibrationMode().Active());
    form.activateWindow();
    ASSERT_TRUE(QTest::qWaitFor([&form] { return QApplication::activeWindow() == &form; }));
    Probe(form).TimeRuler->setFocus();
    // Three Right and one Down move the overlay by (3, 1) pixels without seeking.
    for (int i = 0; i < 3; ++i)
        QTest::keyClick(form.windowHandle(), Qt::Key_Right);
    QTest::keyClick(form.windowHandle(), Qt::Key_Down);
    EXPECT_EQ(form.Session().Calibration(), (TCalibration{3, 1, 640, 480}));
    EXPECT_EQ(Probe(form).Playback.CurrentTime(), 1000);
    // Sample 60 lies at (60, 50); the calibration picture shows it moved.
    EXPECT_EQ(Shown(63, 51), PointRed);

    // Leaving keeps the placement for playback; the next open resets it.
    Probe(form).ToolsCalibrateEyedatAction->trigger();
    EXPECT_FALSE(Probe(form).CalibrationMode().Active());
    EXPECT_EQ(Shown(63, 51), PointRed);
    // Turned on again before the second open; the open turns calibration mode off and resets the
    // offset.
    Probe(form).ToolsCalibrateEyedatAction->trigger();
    Open(Recording("other.eyd", 60, LineSamples(60)));
    EXPECT_FALSE(Probe(form).ToolsCalibrateEyedatAction->isChecked());
    EXPECT_FALSE(Probe(form).CalibrationMode().Active());
    EXPECT_EQ(form.Session().Calibration(), (TCalibration{0, 0, 640, 480}));
}

TEST_F(MainFormTest, SaveAsWritesTheComposedPlaybackAndLeavesThePlayerAsItWas)
{
    TMainForm& form = Start();
    // 640x480 eye data drawn in a 160x120 player: a quarter in each direction.
    Open(Recording("line.eyd", 60, LineSamples(60)), {160, 120}, {640, 480});
    Probe(form).Playback.SetCurrentTime(500);
    const QString clip = Dir.filePath("clip");
    SaveAs(clip);
    ASSERT_TRUE(Log.Messages.isEmpty()) << Log.Messages.join('\n').toStdString();

    TAviReader written;
    written.Open(clip + ".avi");
    EXPECT_EQ(written.FrameCount(), 30); // 60 samples at 30 frames per second
    // Frame 10 shows sample 20, at (20, 50) of the tracker and (5, 12) of the player.
    EXPECT_EQ(written.GetFrame(10).pixel(5, 12), PointRed);
    EXPECT_FALSE(Probe(form).PPleaseWait->isVisible());
    EXPECT_TRUE(Probe(form).FileOpenAction->isEnabled());
    // The export leaves the player where it was, at 500 ms, frame 30.
    EXPECT_EQ(Probe(form).Playback.CurrentTime(), 500);
    EXPECT_EQ(Panel(0), "Frame 30 (59)");
}

// A range that reaches past the recording, or lies wholly outside it, is
// refused with the recording's length; one that ends where the recording ends
// stops at its last sample.
TEST_F(MainFormTest, SaveAsRefusesARangeOutsideTheRecording)
{
    TMainForm& form = Start();
    Open(Recording("line.eyd", 60, LineSamples(600)), {160, 120}, {640, 480});
    const TMainFormProbe p = Probe(form);
    // With range mode on, Save As writes the range instead of the whole recording.
    p.RangeSelectMenuItem->trigger();
    const QString clip = Dir.filePath("range.avi");
    // 8000-12000 reaches past the 10000 ms end, and 70000-80000 lies wholly after it; both are
    // refused.
    for (const auto& [start, end] : {std::pair{8000, 12000}, {70000, 80000}}) {
        SCOPED_TRACE(end);
        p.Playback.SetRangeStart(start);
        p.Playback.SetRangeEnd(end);
        Log.Messages.clear();
        SaveAs(clip);
        EXPECT_EQ(Log.Messages, QStringList(QString("Error: The range %1-%2 ms lies outside the recording, which "
                                                    "spans 0-10000 ms.")
                                                .arg(start)
                                                .arg(end)));
        // A refused export leaves no file.
        EXPECT_FALSE(QFile::exists(clip));
    }
    // 6000-10000 is four seconds, 120 frames at 30 per second, with frame k showing sample 360 +
    // 2k.
    p.Playback.SetRangeStart(6000);
    p.Playback.SetRangeEnd(10000);
    Log.Messages.clear();
    SaveAs(clip);
    ASSERT_TRUE(Log.Messages.isEmpty()) << Log.Messages.join('\n').toStdString();
    TAviReader written;
    written.Open(clip);
    // Samples 360, 362, ... 598 at 30 frames per second: none past sample 599.
    ASSERT_EQ(written.FrameCount(), 120);
    EXPECT_EQ(written.GetFrame(119).pixel(150, 12), PointRed) << "sample 598 at (149.5, 12.5)";
}

// The scene video being shown is an input: Save As under its name (typed with or
// without ".avi") is refused before anything is written, and the video stays.
TEST_F(MainFormTest, SaveAsOverTheVideoBeingShownIsRefused)
{
    Start();
    // 25 frames at 25 per second, 160x120.
    const QString avi = WriteColourVideo(Dir.filePath("scene.avi"), "red", 160, 120, 25, 25);
    Open(Recording("line.eyd", 60, LineSamples(60)), {160, 120}, {640, 480}, Background::Video, avi);
    ASSERT_TRUE(Log.Messages.isEmpty()) << Log.Messages.join('\n').toStdString();
    QFile original(avi);
    ASSERT_TRUE(original.open(QIODevice::ReadOnly));
    const QByteArray before = original.readAll();
    original.close();

    // Typed with and without the extension, both names resolve to the video's own path.
    for (const QString& typed : {avi, Dir.filePath("scene")}) {
        Log.Messages.clear();
        SaveAs(typed);
        EXPECT_EQ(Log.Messages, QStringList("Error: Cannot write " + avi + ": it is one of the files being read."));
        ASSERT_TRUE(original.open(QIODevice::ReadOnly));
        EXPECT_EQ(original.readAll(), before);
        original.close();
    }
    // No temporary ".part-" file is left in the folder, hidden ones included.
    EXPECT_EQ(QDir(Dir.path()).entryList(QDir::Hidden | QDir::Files).filter(".part-"), QStringList());
}

TEST_F(MainFormTest, PointerPositionShowsOnlyWithARecording)
{
    TMainForm& form = Start();
    // Called directly with no recording open, it leaves the pointer panel empty.
    form.Image32MouseMove(5, 6);
    EXPECT_EQ(Panel(2), "");
    Open(Recording("line.eyd", 60, LineSamples(60)));
    QTest::mouseMove(Probe(form).Image32, QPoint(10, 20));
    EXPECT_TRUE(QTest::qWaitFor([&] { return !Panel(2).isEmpty(); }, 1000));
    // Player and eye data are both 640x480, so control and scene coordinates agree.
    EXPECT_EQ(Panel(2), "(10, 20)");
}

TEST_F(MainFormTest, AcceptedOptionsAreSavedAndShownAtOnce)
{
    TMainForm& form = Start();
    Open(Recording("line.eyd", 60, LineSamples(600)));
    AnswerDialog(*Probe(form).FOptions, [&form] {
        // 0x008000 is 32768, the value expected on line index 8.
        SetInDialog(*Probe(form).FOptions, &TEnvironmentSettings::CurrentPointColor, 0x008000);
        Probe(form).FOptions->accept();
    });
    Probe(form).ToolsEnvironentOptionsAction->trigger();
    EXPECT_EQ(SettingsLines().value(8), "32768");
    // The accepted colour shows at once on the current sample at (0, 50).
    EXPECT_EQ(Shown(0, 50), qRgb(0, 128, 0));

    // Cancel neither saves nor keeps the change.
    AnswerDialog(*Probe(form).FOptions,
                 [&form] { SetInDialog(*Probe(form).FOptions, &TEnvironmentSettings::LineWidth, 7); });
    Probe(form).ToolsEnvironentOptionsAction->trigger();
    // Cancel leaves the line width at 1, both in memory and on line index 3.
    EXPECT_EQ(form.Settings().LineWidth, 1);
    EXPECT_EQ(SettingsLines().value(3), "1");

    // Clear and OK leave "[MRUD]" as the last line.
    AnswerDialog(*Probe(form).FOptions, [&form] {
        // BClearClick empties the dialog's directory list; accept then saves the empty list.
        Probe(form).FOptions->BClearClick();
        Probe(form).FOptions->accept();
    });
    Probe(form).ToolsEnvironentOptionsAction->trigger();
    EXPECT_EQ(SettingsLines().mid(13), (QStringList{"[MRUD]", ""}));
    EXPECT_TRUE(form.MRUDSubRoot()->actions().isEmpty());
}

TEST_F(MainFormTest, SettingsAndDirectoriesSurviveARestart)
{
    Start();
    Open(Recording("line.eyd", 60, LineSamples(60)));
    AnswerDialog(*Probe(*Form).FOptions, [this] {
        SetInDialog(*Probe(*Form).FOptions, &TEnvironmentSettings::LineWidth, 4);
        SetInDialog(*Probe(*Form).FOptions, &TEnvironmentSettings::DrawAll, true);
        Probe(*Form).FOptions->accept();
    });
    Probe(*Form).ToolsEnvironentOptionsAction->trigger();
    // Destroys the first window, so the second one knows only what the file holds.
    Form.reset();

    TMainForm& again = Start();
    EXPECT_EQ(again.Settings().LineWidth, 4);
    EXPECT_TRUE(again.Settings().DrawAll);
    ASSERT_EQ(again.MRUDSubRoot()->actions().size(), 1);
    EXPECT_EQ(again.MRUDSubRoot()->actions()[0]->data().toString(), Dir.filePath("rec") + "/");
    EXPECT_TRUE(Log.Messages.isEmpty());
}

TEST_F(MainFormTest, BadSettingsFileKeepsWhatWasReadAroundTheFault)
{
    // File lines: 1 the header, 2 a background of 255, 3 a line colour of 65280, 4 a width of 50,
    // 5 the draw length "abc", 6 "T" for draw-all, 7 an empty line that ends the section early,
    // then the directories.
    const QString path = WriteFile("Vistrel.ini", "[ENVIRONMENT]\r\n255\r\n65280\r\n50\r\nabc\r\nT\r\n\r\n[MRUD]\r\n/x/\r\n");
    TMainForm& form = Start();
    // One error message names both faults with their file lines: the bad value keeps its default,
    // and the values after the early end keep theirs.
    EXPECT_EQ(Log.Messages, QStringList{"Error: " + path +
                                        " line 5: ''abc'' is not a valid integer value; Eyedat draw length stays 2.\n" +
                                        path +
                                        " line 7: the section ends before the line of Eyedat pupil color; it and the "
                                        "settings after it keep their values."});
    EXPECT_EQ(form.Settings().BackgroundColor, 255);
    EXPECT_EQ(form.Settings().LineColor, 65280);
    EXPECT_EQ(form.Settings().LineWidth, 10);
    EXPECT_EQ(form.Settings().DrawLength, 2);
    // Values after the bad line are still read: "T" gives DrawAll.
    EXPECT_TRUE(form.Settings().DrawAll);
    ASSERT_EQ(form.MRUDSubRoot()->actions().size(), 1);
    EXPECT_EQ(form.MRUDSubRoot()->actions()[0]->data().toString(), "/x/");
}

TEST_F(MainFormTest, MrudEntriesKeepTheirOrderAndReopenThroughTheDialog)
{
    TMainForm& form = Start();
    // /A/ is added twice and the second add leaves it where it was, so the five newest distinct
    // entries are R&D, E, D, C and B, and /A/ drops off.
    for (const char* dir : {"/A/", "/B/", "/A/", "/C/", "/D/", "/E/", "/R&D/"})
        form.AddMRUD(dir);
    QStringList shown;
    for (QAction* a : form.MRUDSubRoot()->actions())
        shown << a->text();
    // The menu text doubles the ampersand so Qt does not read it as a mnemonic marker.
    EXPECT_EQ(shown, (QStringList{"/R&&D/", "/E/", "/D/", "/C/", "/B/"}));

    QString seen;
    AnswerDialog(*Probe(form).FOpen, [&] { seen = Probe(form).FOpen->Parameters().EyedatFilename; });
    // Choosing an entry shows Open with the directory in all three file fields; AnswerDialog
    // rejects it, so nothing opens.
    form.MRUDSubRoot()->actions()[0]->trigger();
    EXPECT_EQ(seen, "/R&D/");
    EXPECT_EQ(Probe(form).FOpen->Parameters().AVIVideoFilename, "/R&D/");
    EXPECT_EQ(Probe(form).FOpen->Parameters().BitmapFilename, "/R&D/");
    EXPECT_FALSE(form.RecordingOpen());
}

TEST_F(MainFormTest, SecondOpenReplacesAPlayingRecordingAndCancelKeepsIt)
{
    TMainForm& form = Start();
    Open(Recording("line.eyd", 60, LineSamples(600)));
    Probe(form).PlayAction->trigger();
    // Cancelling the dialog leaves the recording playing.
    AnswerDialog(*Probe(form).FOpen, [&form] { Probe(form).FOpen->reject(); });
    Probe(form).FileOpenAction->trigger();
    EXPECT_TRUE(Probe(form).Timer->Enabled());

    const QString second = Recording("second.eyd", 50, LineSamples(100));
    // A second open stops playback and starts the new recording paused at 0.
    Open(second);
    EXPECT_FALSE(Probe(form).Timer->Enabled());
    EXPECT_EQ(form.windowTitle(), "Vistrel - " + second + "  [Paused]");
    EXPECT_EQ(Panel(0), "Frame 0 (99)");
    EXPECT_EQ(Probe(form).Playback.ClockTime(), 0);
}

TEST_F(MainFormTest, ClosingTheWindowWhilePlayingStopsAndCloses)
{
    TMainForm& form = Start();
    Open(Recording("line.eyd", 60, LineSamples(600)));
    Probe(form).PlayAction->trigger();
    // Closing while playing stops the timer, turns off the eye data and closes the recording.
    form.close();
    EXPECT_FALSE(Probe(form).Timer->Enabled());
    EXPECT_FALSE(form.Session().Eyedata().Active());
    EXPECT_FALSE(form.RecordingOpen());
}

TEST_F(MainFormTest, CommandLineOpensAsTheDialogWould)
{
    TMainForm& form = Start();
    const QString eyd = Recording("line.eyd", 60, LineSamples(600));
    // Command-line sizes end up in the dialog's fields, as if typed.
    form.OpenFromCommandLine(TCommandLineOptions::Parse({eyd, "--player-size", "800x600", "--eyedat-size", "260x240"}));
    EXPECT_EQ(form.windowTitle(), "Vistrel - " + eyd + "  [Paused]");
    EXPECT_EQ(Probe(form).Image32->size(), QSize(800, 600));
    EXPECT_EQ(Probe(form).FOpen->Parameters().EyedatSize.width(), 260);

    // The picture named last time stays in its field while a video is chosen.
    const QString png = BluePicture("still.png", 32, 24);
    form.OpenFromCommandLine(TCommandLineOptions::Parse({eyd, "--picture", png}));
    // A missing video is reported in one message, and the choices still land in the dialog.
    form.OpenFromCommandLine(TCommandLineOptions::Parse({eyd, "--video", Dir.filePath("missing.avi")}));
    EXPECT_EQ(Log.Messages, QStringList{"File " + Dir.filePath("missing.avi") + " does not exist."});
    const TRecordingParameters shown = Probe(form).FOpen->Parameters();
    EXPECT_TRUE(shown.VideoChosen);
    EXPECT_FALSE(shown.BitmapChosen);
    EXPECT_EQ(shown.AVIVideoFilename, Dir.filePath("missing.avi"));
    EXPECT_EQ(shown.BitmapFilename, png);
}
TEST_F(MainFormTest, EachPressOnRewindOrForwardStepsOneSample)
{
    TMainForm& form = Start();
    Open(Recording("fifty.eyd", 50, LineSamples(500)));
    // Cases run in order, each from where the previous one left: +20, -20, -20, then +40 from the
    // two presses of the last.
    Probe(form).Playback.SetCurrentTime(1000);
    struct Case
    {
        const char* what;
        std::function<void()> press;
        int time;
    };
    const Case cases[] = {
        {"click on Forward", [&] { QTest::mouseClick(Probe(form).ToolButton5, Qt::LeftButton); }, 1020},
        {"click on Rewind", [&] { QTest::mouseClick(Probe(form).ToolButton4, Qt::LeftButton); }, 1000},
        {"right click on Rewind", [&] { QTest::mouseClick(Probe(form).ToolButton4, Qt::RightButton); }, 980},
        {"double click on Forward",
         [&] {
             // The click steps once and the double click with its release steps once more, from
             // 980 to 1020; neither leaves a repeat timer.
             QTest::mouseClick(Probe(form).ToolButton5, Qt::LeftButton);
             QTest::mouseDClick(Probe(form).ToolButton5, Qt::LeftButton);
             QTest::mouseRelease(Probe(form).ToolButton5, Qt::LeftButton);
         },
         1020},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.press();
        EXPECT_EQ(Probe(form).Playback.CurrentTime(), c.time);
        // The frame is time / 20, e.g. 1020 → 51.
        EXPECT_EQ(Panel(0), QString("Frame %1 (499)").arg(c.time / 20));
        EXPECT_FALSE(Probe(form).ButtonTimerExists());
    }
}

// At 300 Hz a sample lasts 3.33 ms: a step of the period rounded to 3 ms would
// show sample 0 twice, and at 60 Hz 17 ms steps skip a sample now and then.
TEST_F(MainFormTest, RewindAndForwardStepWholeSamplesAtAnyRate)
{
    TMainForm& form = Start();
    // 300 Hz samples last 10/3 ms and 60 Hz samples 50/3 ms.
    for (const int rate : {300, 60}) {
        SCOPED_TRACE(rate);
        // Each pass opens afresh, replacing the previous recording.
        Open(Recording("rate.eyd", rate, LineSamples(400)));
        const TMainFormProbe p = Probe(form);
        // 120 single clicks from 0 must show frames 1 to 120 in turn, none shown twice and none
        // skipped.
        for (int k = 1; k <= 120; ++k) {
            QTest::mouseClick(p.ToolButton5, Qt::LeftButton);
            ASSERT_EQ(Panel(0), QString("Frame %1 (399)").arg(k));
        }
        // Then 20 Rewind clicks back down to frame 100.
        for (int k = 119; k >= 100; --k) {
            QTest::mouseClick(p.ToolButton4, Qt::LeftButton);
            ASSERT_EQ(Panel(0), QString("Frame %1 (399)").arg(k));
        }
    }
}

TEST_F(MainFormTest, HintsShowInTheLastPanelWithoutHidingTheOthers)
{
    TMainForm& form = Start();
    Open(Recording("fifty.eyd", 50, LineSamples(500)));
    Probe(form).Playback.SetCurrentTime(1000);
    QTest::mouseMove(Probe(form).Image32, QPoint(13, 27));
    ASSERT_TRUE(QTest::qWaitFor([&] { return Panel(2) == "(13, 27)"; }, 1000));
    // The first three panels' texts before any hint.
    const QStringList shown = {Panel(0), Panel(1), Panel(2)};
    // Every panel stays visible, and the status bar's temporary message stays empty while hints
    // show.
    auto panelsShown = [&] {
        for (QLabel* panel : Probe(form).StatusPanels)
            EXPECT_TRUE(panel->isVisible());
        EXPECT_EQ(form.statusBar()->currentMessage(), "");
    };

    QTest::mouseMove(Probe(form).ToolButton1);
    ASSERT_TRUE(QTest::qWaitFor([&] { return Panel(3) == "Play"; }, 1000));
    panelsShown();
    EXPECT_EQ((QStringList{Panel(0), Panel(1), Panel(2)}), shown);

    // Held down, Forward steps on and the panels say so.
    QTest::mouseMove(Probe(form).ToolButton5);
    ASSERT_TRUE(QTest::qWaitFor([&] { return Panel(3) == "Forward"; }, 1000));
    QTest::mousePress(Probe(form).ToolButton5, Qt::LeftButton);
    // The press steps at once, so 20 ms later the frame panel has changed.
    QTest::qWait(20);
    panelsShown();
    EXPECT_NE(Panel(0), shown[0]);
    QTest::mouseRelease(Probe(form).ToolButton5, Qt::LeftButton);
    panelsShown();

    // Leaving the command takes its hint away.
    QTest::mouseMove(Probe(form).Image32, QPoint(31, 41));
    // Moving onto the picture clears the hint and updates the pointer panel.
    EXPECT_TRUE(QTest::qWaitFor([&] { return Panel(3).isEmpty(); }, 1000));
    EXPECT_EQ(Panel(2), "(31, 41)");
}

TEST_F(MainFormTest, LeavingFullScreenPutsTheWindowBackWhereItWas)
{
    TMainForm& form = Start();
    Open(Recording("line.eyd", 60, LineSamples(60)));
    // A known position, so a restore to any other place shows up.
    form.move(90, 70);
    QApplication::processEvents();
    const QRect geometry = form.geometry();
    const QPoint position = form.pos();
    const QSize picture = Probe(form).Image32->size();
    // Three round trips, so a restore that works only once would fail.
    for (int trip = 1; trip <= 3; ++trip) {
        SCOPED_TRACE(trip);
        QTest::mouseClick(Probe(form).ToolButton8, Qt::LeftButton);
        QApplication::processEvents();
        ASSERT_TRUE(Probe(form).FullscreenAction->isChecked());
        // Full screen maximises the window.
        EXPECT_TRUE(form.isMaximized());
        QTest::keyClick(form.windowHandle(), Qt::Key_Escape);
        QApplication::processEvents();
        ASSERT_FALSE(Probe(form).FullscreenAction->isChecked());
        EXPECT_FALSE(form.isMaximized());
        EXPECT_EQ(form.geometry(), geometry);
        EXPECT_EQ(form.pos(), position);
        EXPECT_EQ(Probe(form).Image32->size(), picture);
    }

    // A maximised window comes back maximised.
    form.SetPlayerSize(1920, 1200);
    ASSERT_TRUE(form.isMaximized());
    Probe(form).FullscreenAction->trigger();
    QTest::keyClick(form.windowHandle(), Qt::Key_Escape);
    QApplication::processEvents();
    EXPECT_TRUE(form.isMaximized());
}

TEST_F(MainFormTest, ArrowKeysStepOnTheRulerRightAfterOpening)
{
    TMainForm& form = Start();
    Open(Recording("line.eyd", 60, LineSamples(600)));
    form.activateWindow();
    ASSERT_TRUE(QTest::qWaitFor([&form] { return QApplication::activeWindow() == &form; }));
    for (Qt::Key key : {Qt::Key_Right, Qt::Key_Right, Qt::Key_Right, Qt::Key_Left})
        QTest::keyClick(form.windowHandle(), key);
    // Three steps right and one left at 17 ms: 34 ms, frame 2 (34 × 60 / 1000 = 2.04), without
    // setting the focus after the open.
    EXPECT_EQ(Probe(form).Playback.CurrentTime(), 34);
    EXPECT_EQ(Panel(0), "Frame 2 (599)");
}

TEST_F(MainFormTest, PastTheVideosEndItsLastPictureStays)
{
    TMainForm& form = Start();
    // Ten pictures at 25 per second: 400 ms, the last one blue.
    const QString avi = WriteVideoEndingIn(Dir.filePath("scene.avi"), "red", "blue", 160, 120, 10, 25);
    Open(Recording("line.eyd", 60, LineSamples(60)), {640, 480}, {640, 480}, Background::Video, avi);
    ASSERT_TRUE(Log.Messages.isEmpty()) << Log.Messages.join('\n').toStdString();
    // Loose thresholds instead of exact colours.
    auto isBlue = [](QRgb c) { return qBlue(c) > 200 && qRed(c) < 60; };
    auto isRed = [](QRgb c) { return qRed(c) > 200 && qBlue(c) < 60; };

    struct Case
    {
        int time;
        bool blue;
    };
    // Frames last 40 ms: 300 ms is frame 7, red; 370 ms is frame 9, the blue one; 400 and 700 ms
    // lie past the video's end.
    for (const Case& c : {Case{300, false}, Case{370, true}, Case{400, true}, Case{700, true}}) {
        SCOPED_TRACE(c.time);
        Probe(form).Playback.SetCurrentTime(c.time);
        EXPECT_TRUE(c.blue ? isBlue(Shown(300, 300)) : isRed(Shown(300, 300)));
    }
    // 60 samples end at 1000 ms; playing from 900 ms stops there, with the last picture still
    // filling the player to (639, 479).
    Probe(form).Playback.SetCurrentTime(900);
    Probe(form).PlayAction->trigger();
    ASSERT_TRUE(WaitUntilPaused());
    EXPECT_EQ(Probe(form).Playback.CurrentTime(), 1000);
    EXPECT_TRUE(isBlue(Shown(300, 300)));
    EXPECT_TRUE(isBlue(Shown(639, 479)));
}

TEST_F(MainFormTest, CancelledOpenDialogLeavesTheOpenRecordingAsItWas)
{
    TMainForm& form = Start();
    const QString png = BluePicture("still.png", 320, 240);
    const QString avi = WriteColourVideo(Dir.filePath("red.avi"), "red", 160, 120, 5, 25);
    const QString eyd = Recording("line.eyd", 60, LineSamples(600));
    Open(eyd, {320, 240}, {640, 480}, Background::Picture, png);
    ASSERT_TRUE(Log.Messages.isEmpty()) << Log.Messages.join('\n').toStdString();
    // What the session opened, kept apart from the dialog's fields.
    const TRecordingParameters opened = form.Session().Parameters();
    EXPECT_EQ(opened.EyedatFilename, eyd);
    EXPECT_TRUE(opened.BitmapChosen);
    EXPECT_FALSE(opened.VideoChosen);
    EXPECT_EQ(opened.BitmapFilename, png);
    EXPECT_EQ(opened.EyedatSize, QSize(640, 480));
    EXPECT_EQ(opened.PlayerSize, QSize(320, 240));

    AnswerDialog(*Probe(form).FOpen, [&form, avi] {
        TFOpen& dialog = *Probe(form).FOpen;
        TRecordingParameters typed = dialog.Parameters();
        typed.EyedatFilename = "/elsewhere/other.eyd";
        typed.EyedatSize = QSize(260, 240);
        typed.PlayerSize = QSize(800, 600);
        typed.VideoChosen = true;
        typed.BitmapChosen = false;
        typed.AVIVideoFilename = avi;
        dialog.SetParameters(typed);
        // Cancel after typing a different file, different sizes and a video.
        QTest::mouseClick(Control<QPushButton>(dialog, "BCancel"), Qt::LeftButton);
    });
    Probe(form).FileOpenAction->trigger();
    // The session keeps the parameters it opened.
    EXPECT_EQ(form.Session().Parameters(), opened);

    // Playback and calibration compose the recording as it was opened: sample 59
    // lies at (59, 50) of the tracker and about (29, 25) of the player, over the still.
    Probe(form).Playback.SetCurrentTime(1000);
    // The player stays 320x240, not the cancelled 800x600.
    EXPECT_EQ(Probe(form).Image32->Bitmap().size(), QSize(320, 240));
    EXPECT_EQ(Shown(29, 27), PointRed);
    EXPECT_EQ(Shown(200, 200), qRgb(0, 0, 255));
    // Play and pause again; the title still names the opened file.
    Probe(form).PlayAction->trigger();
    Probe(form).PlayAction->trigger();
    EXPECT_EQ(form.windowTitle(), "Vistrel - " + eyd + "  [Paused]");
    Probe(form).ToolsCalibrateEyedatAction->trigger();
    ASSERT_TRUE(Probe(form).CalibrationMode().Active());
    // The calibration picture is also composed from the opened still.
    EXPECT_EQ(Probe(form).Image32->Bitmap().size(), QSize(320, 240));
    EXPECT_EQ(Shown(200, 200), qRgb(0, 0, 255));
    Probe(form).ToolsCalibrateEyedatAction->trigger();

    // The dialog still shows what was typed into it.
    QSize shownPlayerSize;
    bool videoShown = false;
    AnswerDialog(*Probe(form).FOpen, [&] {
        shownPlayerSize = Probe(form).FOpen->Parameters().PlayerSize;
        videoShown = Probe(form).FOpen->Parameters().VideoChosen;
    });
    // The dialog is opened only to read its fields, then rejected by AnswerDialog.
    Probe(form).FileOpenAction->trigger();
    EXPECT_EQ(shownPlayerSize, QSize(800, 600));
    EXPECT_TRUE(videoShown);
    EXPECT_EQ(form.Session().Parameters(), opened);
}
TEST_F(MainFormTest, SpeedComesFromTheListTheMenuOrTheKeysAndShowsBesideTheTime)
{
    TMainForm& form = Start();
    const QString eyd = Recording("line.eyd", 60, LineSamples(600));
    Open(eyd);
    const TMainFormProbe p = Probe(form);
    // Kept to show that the speed is never written.
    const QStringList settings = SettingsLines();
    EXPECT_EQ(p.SpeedComboBox->currentText(), "1×");
    EXPECT_EQ(p.SpeedRoot->title(), "Playback &Speed");
    ASSERT_TRUE(Activate());
    struct Case
    {
        const char* what;
        std::function<void()> choose;
        QString speed;
    };
    // Cases run in order; list indexes 0 to 4 are 0.25×, 0.5×, 1×, 2× and 4×; ] and [ move one
    // step and stop at the ends, and Faster and Slower do the same from the menu.
    const Case cases[] = {
        {"list", [&] { p.SpeedComboBox->setCurrentIndex(3); }, "2×"},
        {"]", [&] { Press(Qt::Key_BracketRight); }, "4×"},
        {"] at the fastest", [&] { Press(Qt::Key_BracketRight); }, "4×"},
        {"menu", [&] { p.SpeedActions[1]->trigger(); }, "0.5×"},
        {"[", [&] { Press(Qt::Key_BracketLeft); }, "0.25×"},
        {"[ at the slowest", [&] { Press(Qt::Key_BracketLeft); }, "0.25×"},
        {"Faster", [&] { p.FasterAction->trigger(); }, "0.5×"},
        {"Slower", [&] { p.SlowerAction->trigger(); }, "0.25×"},
        {"list back to real time", [&] { p.SpeedComboBox->setCurrentIndex(2); }, "1×"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.choose();
        EXPECT_EQ(p.SpeedComboBox->currentText(), c.speed);
        // The first checked speed action must carry the same text as the list.
        const auto checked =
            std::find_if(p.SpeedActions.begin(), p.SpeedActions.end(), [](const QAction* a) { return a->isChecked(); });
        ASSERT_NE(checked, p.SpeedActions.end());
        EXPECT_EQ((*checked)->text(), c.speed);
        // The time panel adds two spaces and the speed unless the speed is 1×.
        EXPECT_EQ(Panel(1), "Time 0:00:00.00 (0:00:10.00)" + (c.speed == "1×" ? QString() : "  " + c.speed));
    }

    // The speed is the session's: not in the settings file, and each start is at real time.
    p.SpeedComboBox->setCurrentIndex(0);
    // Reopening at 0.25× leaves the settings file exactly as it was.
    Open(eyd);
    EXPECT_EQ(SettingsLines(), settings);
    // A new window: form and p now refer to the destroyed one, hence Probe(*Form) below.
    Start();
    EXPECT_EQ(Probe(*Form).SpeedComboBox->currentText(), "1×");
    Form->OpenFromCommandLine(TCommandLineOptions::Parse({eyd, "--speed", "0.5"}));
    EXPECT_EQ(Probe(*Form).SpeedComboBox->currentText(), "0.5×");
    EXPECT_EQ(Panel(1), "Time 0:00:00.00 (0:00:10.00)  0.5×");
}

TEST_F(MainFormTest, EachSpeedShowsTheSampleOfTheScaledClock)
{
    TMainForm& form = Start();
    Open(Recording("line.eyd", 60, LineSamples(600)));
    const TMainFormProbe p = Probe(form);
    // One pass per entry of TScaledClock::Speeds, chosen by list index.
    for (int k = 0; k < int(TScaledClock::Speeds.size()); ++k) {
        const double speed = TScaledClock::Speeds[size_t(k)];
        SCOPED_TRACE(speed);
        p.SpeedComboBox->setCurrentIndex(k);
        p.Playback.SetCurrentTime(1000);
        // After each tick: the sample of the clock's time, in the panel and in the picture.
        std::vector<int> shown;
        // The connection's context; destroying it at the end of the pass disconnects the check.
        QObject afterTick;
        QObject::connect(p.Timer, &TThreadedTimer::Timer, &afterTick, [&] {
            // The sample that the current time falls in, at 60 per second.
            const int index = TRationalRate(60).IndexAt(p.Playback.CurrentTime());
            EXPECT_EQ(Panel(0), QString("Frame %1 (599)").arg(index));
            EXPECT_EQ(Shown(index, 50), PointRed) << index;
            shown.push_back(index);
        });
        const uint32_t beforePlay = GetTickCount();
        p.PlayAction->trigger();
        const uint32_t afterPlay = GetTickCount();
        // At least four ticks are checked before the pause.
        ASSERT_TRUE(QTest::qWaitFor([&] { return shown.size() >= 4; }));
        const uint32_t beforePause = GetTickCount();
        p.PlayAction->trigger();
        const uint32_t afterPause = GetTickCount();

        // The clock ran `speed` times the real time between play and pause.
        const int ran = p.Playback.ClockTime() - 1000;
        // The lower bound uses the real time from the end of Play to the start of Pause, times the
        // speed, less 1 ms; the upper bound uses the time from before Play to after Pause, plus 1
        // ms. At 2× with 100 ms between, at least 199 ms.
        EXPECT_GE(ran, int(TickDiff(beforePause, afterPlay) * speed) - 1);
        EXPECT_LE(ran, int(TickDiff(afterPause, beforePlay) * speed) + 1);
        // Ticks at least 10 ms apart cover 40 ms at 4×: samples are skipped, not queued.
        if (speed == 4.0) {
            // At 4×, 40 ms of clock are 2.4 samples of 16.67 ms, so consecutive ticks differ by at
            // least 2.
            for (size_t i = 1; i < shown.size(); ++i)
                EXPECT_GE(shown[i] - shown[i - 1], 2) << i;
        }
    }
}

TEST_F(MainFormTest, CommaAndPeriodStepOneSampleAndHomeAndEndGoToTheEnds)
{
    TMainForm& form = Start();
    ASSERT_TRUE(Activate());
    // Without a recording, Period and End do nothing and the time stays 0.
    Press(Qt::Key_Period);
    Press(Qt::Key_End);
    EXPECT_EQ(Probe(form).Playback.CurrentTime(), 0);

    Open(Recording("line.eyd", 60, LineSamples(600)));
    const TMainFormProbe p = Probe(form);
    ASSERT_TRUE(Activate());
    // Sample k starts at k × 1000 / 60 ms rounded up: 59 at 984, 61 at 1017, 598 at 9967, 599 at
    // 9984. Period goes to the next sample's start and Comma to the previous one's, from inside a
    // sample too (999 → 1000, 1001 → 984). Both stop at the first and last samples, and a time
    // before 0 steps to 0.
    struct Case
    {
        int from;
        Qt::Key key;
        int time;
        int frame;
    };
    // Sample 60 starts at exactly 1000 ms.
    for (const Case& c : {Case{1000, Qt::Key_Period, 1017, 61},
                          {999, Qt::Key_Period, 1000, 60},
                          {1001, Qt::Key_Comma, 984, 59},
                          {0, Qt::Key_Comma, 0, 0},
                          {0, Qt::Key_Period, 17, 1},
                          {-250, Qt::Key_Period, 0, 0},
                          {9984, Qt::Key_Period, 9984, 599},
                          {9984, Qt::Key_Comma, 9967, 598},
                          {10000, Qt::Key_Comma, 9967, 598},
                          {5000, Qt::Key_Home, 0, 0},
                          {5000, Qt::Key_End, 10000, 599}}) {
        SCOPED_TRACE(testing::Message() << c.from << " key " << c.key);
        p.Playback.SetCurrentTime(c.from);
        Press(c.key);
        EXPECT_EQ(p.Playback.CurrentTime(), c.time);
        // A step while paused moves the clock with the time.
        EXPECT_EQ(p.Playback.ClockTime(), c.time);
        EXPECT_EQ(Panel(0), QString("Frame %1 (599)").arg(c.frame));
    }

    // In range mode the ends are the range's.
    p.RangeSelectMenuItem->trigger();
    p.Playback.SetRangeStart(200);
    p.Playback.SetRangeEnd(400);
    // In range mode Home and End go to 200 and 400.
    Press(Qt::Key_Home);
    EXPECT_EQ(p.Playback.CurrentTime(), 200);
    Press(Qt::Key_End);
    EXPECT_EQ(p.Playback.CurrentTime(), 400);
    p.RangeSelectMenuItem->trigger();

    // Calibration mode keeps its moment.
    p.Playback.SetCurrentTime(1000);
    p.ToolsCalibrateEyedatAction->trigger();
    // With calibration on, none of these keys moves the time.
    for (const Qt::Key key : {Qt::Key_Comma, Qt::Key_Period, Qt::Key_Home, Qt::Key_End})
        Press(key);
    EXPECT_EQ(p.Playback.CurrentTime(), 1000);
    p.ToolsCalibrateEyedatAction->trigger();
}

// Once paused, the clock has run on past the picture's last tick; the first
// steps after a pause, at any speed, move from the sample the picture shows.
TEST_F(MainFormTest, FirstStepsAfterAPauseMoveOneSampleAtEverySpeed)
{
    TMainForm& form = Start();
    Open(Recording("line.eyd", 60, LineSamples(600)));
    const TMainFormProbe p = Probe(form);
    ASSERT_TRUE(Activate());
    // Reads N from "Frame N (599)", the second space-separated word.
    const auto frameShown = [this] { return Panel(0).section(' ', 1, 1).toInt(); };
    for (int k = 0; k < int(TScaledClock::Speeds.size()); ++k) {
        SCOPED_TRACE(TScaledClock::Speeds[size_t(k)]);
        p.SpeedComboBox->setCurrentIndex(k);
        p.Playback.SetCurrentTime(2000);
        int ticks = 0;
        QObject afterTick;
        QObject::connect(p.Timer, &TThreadedTimer::Timer, &afterTick, [&ticks] { ++ticks; });
        p.PlayAction->trigger();
        ASSERT_TRUE(QTest::qWaitFor([&ticks] { return ticks >= 3; }));
        // Waits 13 ms after a tick so the clock runs past the frame shown before the pause.
        QTest::qWait(13);
        p.PlayAction->trigger();
        ASSERT_FALSE(p.Playback.Running());
        for (const Qt::Key key : {Qt::Key_Period, Qt::Key_Period, Qt::Key_Period, Qt::Key_Comma, Qt::Key_Comma,
                                  Qt::Key_Period, Qt::Key_Comma, Qt::Key_Comma, Qt::Key_Comma}) {
            const int before = frameShown();
            Press(key);
            const int step = key == Qt::Key_Period ? 1 : -1;
            EXPECT_EQ(frameShown(), before + step) << "key " << key;
            // The controller's own sample index agrees with the panel.
            EXPECT_EQ(p.Playback.SampleIndexAt(p.Playback.CurrentTime()), before + step);
            EXPECT_EQ(Shown(before + step, 50), PointRed) << before + step;
        }
    }
}

TEST_F(MainFormTest, SteppingWhilePlayingGoesOnFromTheNewSample)
{
    TMainForm& form = Start();
    // Ten samples a second at a quarter of real time: each shows for 400 ms.
    Open(Recording("ten.eyd", 10, LineSamples(100)));
    const TMainFormProbe p = Probe(form);
    ASSERT_TRUE(Activate());
    // Index 0 is 0.25×.
    p.SpeedComboBox->setCurrentIndex(0);
    p.Playback.SetCurrentTime(5000);
    p.PlayAction->trigger();
    struct Case
    {
        Qt::Key key;
        int frame;
    };
    // From frame 50 at 5000 ms: Comma to 49, Period back to 50, Home to 0, each while the timer
    // keeps running.
    for (const Case& c : {Case{Qt::Key_Comma, 49}, {Qt::Key_Period, 50}, {Qt::Key_Home, 0}}) {
        SCOPED_TRACE(testing::Message() << "key " << c.key);
        Press(c.key);
        EXPECT_EQ(Panel(0), QString("Frame %1 (99)").arg(c.frame));
        EXPECT_TRUE(p.Timer->Enabled());
    }
    // End while playing lets the timer pause at 10 s, on sample 99.
    Press(Qt::Key_End);
    ASSERT_TRUE(WaitUntilPaused());
    EXPECT_EQ(p.Playback.ClockTime(), 10000);
    EXPECT_EQ(Panel(0), "Frame 99 (99)");
}

TEST_F(MainFormTest, ShowFixationsDrawsTheScanPathInThePictureAndInSaveAs)
{
    TMainForm& form = Start();
    // Fixations at (100, 100) and (300, 200) of the eye data, in the 2 s before sample 150.
    const TGazeScript gaze =
        TGazeScript().Jump(40).Fixate(100, 100, 30, 0, 0).Jump(6).Fixate(300, 200, 24, 0, 0).Jump(60);
    // The segment lengths 40, 30, 6, 24 and 60 add up to the 160 samples that the frame panel's
    // (159) shows.
    Open(Recording("gaze.eyd", 60, gaze.Samples()), {320, 240}, {640, 480});
    Probe(form).Playback.SetCurrentTime(2500);
    ASSERT_EQ(Panel(0), "Frame 150 (159)");
    // Copied before the toggle, so it keeps the picture without fixations.
    const QImage plain = Probe(form).Image32->Bitmap().copy();
    Probe(form).ToolsShowFixationsAction->trigger();
    const QImage shown = Probe(form).Image32->Bitmap().copy();
    // Inside the first circle, centred on (50, 50) of the player, above its number.
    EXPECT_EQ(plain.pixel(50, 42), qRgb(255, 255, 255));
    EXPECT_NE(shown.pixel(50, 42), qRgb(255, 255, 255));

    const QString clip = Dir.filePath("scan");
    SaveAs(clip);
    ASSERT_TRUE(Log.Messages.isEmpty()) << Log.Messages.join('\n').toStdString();
    TAviReader written;
    written.Open(clip + ".avi");
    // Frame 75 at 30 frames per second shows sample 150.
    EXPECT_EQ(written.GetFrame(75).convertToFormat(QImage::Format_RGB32), shown.convertToFormat(QImage::Format_RGB32));

    // Turning fixations off again restores the plain pixel.
    Probe(form).ToolsShowFixationsAction->trigger();
    EXPECT_EQ(Probe(form).Image32->Bitmap().pixel(50, 42), qRgb(255, 255, 255));
}

// ---------------------------------------------------------------- Save As on its worker

// Counts the events of one type a widget gets.
class TEventCounter : public QObject
{
public:
    // Installs itself as the widget's event filter; Qt drops the filter when this object is
    // destroyed.
    TEventCounter(QWidget* widget, QEvent::Type type) : FType(type) { widget->installEventFilter(this); }
    int Count = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        // Returns false, so every event still reaches the widget and only the count changes.
        Count += event->type() == FType ? 1 : 0;
        return false;
    }

private:
    QEvent::Type FType;
};

// Each tick's frame and time go into their panels without the status bar being
// laid out again; a text longer than the panel widens it, so none is cut.
TEST_F(MainFormTest, StatusPanelsTakeEachTicksTextsWithoutLayingOutTheBar)
{
    TMainForm& form = Start();
    Open(Recording("line.eyd", 60, LineSamples(600)));
    // From frame 102 on, every frame number has as many digits.
    Probe(form).Playback.SetCurrentTime(1700);
    QCoreApplication::processEvents();
    // Counts only from here, after the first three-digit frame has been laid out.
    const TEventCounter layouts(form.statusBar(), QEvent::LayoutRequest);
    // 82 seeks in steps of 100 ms, from frame 108 to frame 594.
    for (int time = 1800; time <= 9900; time += 100) {
        Probe(form).Playback.SetCurrentTime(time);
        QCoreApplication::processEvents();
    }
    EXPECT_EQ(layouts.Count, 0);
    EXPECT_EQ(Panel(0), "Frame 594 (599)");

    const auto fits = [&](int i) {
        const QLabel* panel = Probe(form).StatusPanels[size_t(i)];
        return panel->contentsRect().width() >= panel->fontMetrics().horizontalAdvance(panel->text());
    };
    // The slowest speed and a negative time make the longest time text.
    Probe(form).Playback.SetSpeedIndex(0);
    Probe(form).Playback.SetCurrentTime(-9990);
    QCoreApplication::processEvents();
    EXPECT_EQ(Panel(1), "Time -0:00:09.99 (0:00:10.00)  0.25\u00D7");
    // Each of the first three panels is at least as wide as its text.
    for (int i : {0, 1, 2})
        EXPECT_TRUE(fits(i)) << Panel(i).toStdString();
}

// A long recording: thousands of frames to write, so an export is still
// running when a test looks at the window or stops it.
class SaveAsWhileTheWindowGoesOnTest : public MainFormTest
{
protected:
    // 72000 samples at 60 per second last 20 minutes, 36000 frames at 30 per second; the default
    // player is 64x48.
    TMainForm& StartWithLongRecording(QSize player = {64, 48})
    {
        TMainForm& form = Start();
        Open(Recording("long.eyd", 60, LineSamples(72000)), player, {640, 480});
        EXPECT_TRUE(Log.Messages.isEmpty()) << Log.Messages.join('\n').toStdString();
        return form;
    }
    // The first progress bar found in the wait panel; CancelButton below is its first push button.
    QProgressBar* Bar() const { return Probe(*Form).PPleaseWait->findChild<QProgressBar*>(); }
    QPushButton* CancelButton() const { return Probe(*Form).PPleaseWait->findChild<QPushButton*>(); }
    // Frames are being written.
    bool WaitForFrames() const
    {
        // True once the bar shows that frames have been written.
        return QTest::qWaitFor([this] { return Bar()->value() > 0; }, 60000);
    }
    bool WaitForTheEnd() const
    {
        return QTest::qWaitFor([this] { return !Probe(*Form).SaveAs().Running(); }, 60000);
    }
    // Temporary export files in the test folder, as PartFilesIn finds them.
    QStringList PartFiles() const { return PartFilesIn(Dir.path()); }
};

TEST_F(SaveAsWhileTheWindowGoesOnTest, CancelByButtonOrEscLeavesTheEarlierFileOrNone)
{
    TMainForm& form = StartWithLongRecording();
    struct Case
    {
        const char* name;
        bool escape; // else a click on Cancel
        const char* earlier;
    };
    for (const Case& c : {Case{"clicked.avi", false, "an earlier export"}, Case{"escaped.avi", true, nullptr},
                          Case{"escaped-over.avi", true, "an earlier export"}}) {
        SCOPED_TRACE(c.name);
        // With earlier text the file exists before the export; without it, the name is only a
        // path.
        const QString path = c.earlier ? WriteFile(c.name, c.earlier) : Dir.filePath(c.name);
        StartSaveAs(path);
        ASSERT_TRUE(Probe(form).SaveAs().Running());
        ASSERT_TRUE(Probe(form).PPleaseWait->isVisible());
        EXPECT_TRUE(CancelButton()->isVisible());
        ASSERT_TRUE(WaitForFrames());
        // While writing, exactly one temporary file exists.
        EXPECT_EQ(PartFiles().size(), 1);
        if (c.escape) {
            ASSERT_TRUE(Activate());
            Press(Qt::Key_Escape);
        } else {
            QTest::mouseClick(CancelButton(), Qt::LeftButton);
        }
        ASSERT_TRUE(WaitForTheEnd());
        // Cancelled before the bar reached its maximum.
        EXPECT_LT(Bar()->value(), Bar()->maximum()) << "stopped before the end";
        // A cancelled export leaves an earlier file's contents untouched and creates no file where
        // there was none.
        if (c.earlier)
            EXPECT_EQ(FileContents(path), c.earlier);
        else
            EXPECT_FALSE(QFile::exists(path));
        EXPECT_EQ(PartFiles(), QStringList());
        EXPECT_FALSE(Probe(form).PPleaseWait->isVisible());
        EXPECT_TRUE(Probe(form).FileSaveAsAction->isEnabled());
        EXPECT_EQ(Log.Messages, QStringList()) << "a cancel is no failure";
    }
    // Esc without an export running is the window's own again.
    Probe(form).FullscreenAction->trigger();
    ASSERT_TRUE(Probe(form).FullscreenAction->isChecked());
    Press(Qt::Key_Escape);
    EXPECT_FALSE(Probe(form).FullscreenAction->isChecked());
}

// The window plays, ticks and repaints while the worker writes; only the
// commands that would change the recording under the export wait for it.
TEST_F(SaveAsWhileTheWindowGoesOnTest, PlaybackGoesOnAndTheDisturbingCommandsWait)
{
    // A picture larger than the wait panel, and a compressed file that stays small.
    TMainForm& form = StartWithLongRecording({320, 240});
    Probe(form).PlayAction->trigger();
    StartSaveAs(Dir.filePath("meanwhile.mkv"));
    ASSERT_TRUE(WaitForFrames());
    // Counts picture repaints from the moment frames are being written.
    const TEventCounter paints(Probe(form).Image32, QEvent::Paint);
    QStringList framesShown;
    QList<QImage> pictures;
    const int barAtFirst = Bar()->value();
    // Polls until the frame panel has changed four times, four distinct pictures were seen, four
    // paints arrived and the bar advanced, all within 60 s.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            if (framesShown.isEmpty() || framesShown.back() != Panel(0))
                framesShown << Panel(0);
            if (pictures.isEmpty() || pictures.back() != Probe(form).Image32->Bitmap())
                pictures << Probe(form).Image32->Bitmap().copy();
            return framesShown.size() >= 4 && pictures.size() >= 4 && paints.Count >= 4 && Bar()->value() > barAtFirst;
        },
        60000))
        << framesShown.size() << " frames shown, " << pictures.size() << " pictures, " << paints.Count << " paints";
    ASSERT_TRUE(Probe(form).SaveAs().Running()) << "the export was still running meanwhile";

    // Open, Close, Save As and Calibrate are off while the export runs.
    for (QAction* action : {Probe(form).FileOpenAction, Probe(form).FileCloseAction, Probe(form).FileSaveAsAction,
                            Probe(form).ToolsCalibrateEyedatAction})
        EXPECT_FALSE(action->isEnabled()) << action->text().toStdString();
    EXPECT_FALSE(form.MRUDSubRoot()->isEnabled());
    // Play, Options and End stay on.
    for (QAction* action : {Probe(form).PlayAction, Probe(form).ToolsEnvironentOptionsAction, Probe(form).EndAction})
        EXPECT_TRUE(action->isEnabled()) << action->text().toStdString();
    // Full screen meanwhile: the wait panel stays over the middle of the picture.
    QTest::mouseClick(Probe(form).ToolButton8, Qt::LeftButton);
    QApplication::processEvents();
    ASSERT_TRUE(Probe(form).FullscreenAction->isChecked());
    // The wait panel's centre lies within 2 pixels of the picture's centre.
    const QPoint offCentre = Probe(form).PPleaseWait->geometry().center() - Probe(form).Image32->rect().center();
    EXPECT_LE(offCentre.manhattanLength(), 2) << offCentre.x() << ", " << offCentre.y();

    QTest::mouseClick(CancelButton(), Qt::LeftButton);
    ASSERT_TRUE(WaitForTheEnd());
    for (QAction* action : {Probe(form).FileOpenAction, Probe(form).FileCloseAction, Probe(form).FileSaveAsAction,
                            Probe(form).ToolsCalibrateEyedatAction})
        EXPECT_TRUE(action->isEnabled()) << action->text().toStdString();
    EXPECT_TRUE(form.MRUDSubRoot()->isEnabled());
    // Cancelling the export does not stop playback.
    EXPECT_TRUE(Probe(form).Timer->Enabled()) << "still playing";
}

// Closing the window, or its going away, stops the export and waits for the
// worker: nothing is left of the file, and nothing runs on.
TEST_F(SaveAsWhileTheWindowGoesOnTest, ClosingTheWindowStopsTheExportAndWaitsForIt)
{
    // The first pass closes the window and the second destroys it; each pass starts its own
    // window.
    for (const bool destroy : {false, true}) {
        SCOPED_TRACE(destroy ? "destroyed" : "closed");
        TMainForm& form = StartWithLongRecording();
        const QString path = Dir.filePath("closing.avi");
        StartSaveAs(path);
        ASSERT_TRUE(WaitForFrames());
        if (destroy) {
            // Destroys the window mid-export; form dangles afterwards and is not used again in
            // this pass.
            Form.reset();
        } else {
            EXPECT_TRUE(form.close());
            // By the time close() returns, the export has stopped.
            EXPECT_FALSE(Probe(form).SaveAs().Running());
            EXPECT_FALSE(form.RecordingOpen());
        }
        // Neither the target nor a temporary file remains, and nothing is reported.
        EXPECT_FALSE(QFile::exists(path));
        EXPECT_EQ(PartFiles(), QStringList());
        EXPECT_EQ(Log.Messages, QStringList());
    }
}

// The export draws the recording as the player showed it when Save As was
// chosen (its calibration and video offset), whatever changes while it runs.
TEST_F(MainFormTest, SaveAsDrawsTheRecordingAsShownWhenItStarted)
{
    TMainForm& form = Start();
    const QString avi = WriteColourVideo(Dir.filePath("red.avi"), "red", 160, 120, 50, 25);
    Open(Recording("line.eyd", 60, LineSamples(600)), {160, 120}, {640, 480}, Background::Video, avi);
    ASSERT_TRUE(Log.Messages.isEmpty()) << Log.Messages.join('\n').toStdString();
    Probe(form).ToolsCalibrateEyedatAction->trigger();
    ASSERT_TRUE(Activate());
    Probe(form).TimeRuler->setFocus();
    // In calibration mode on a 160x120 player, two Right and one Down give offset (2, 1).
    for (const Qt::Key key : {Qt::Key_Right, Qt::Key_Right, Qt::Key_Down})
        Press(key);
    Probe(form).ToolsCalibrateEyedatAction->trigger();
    ASSERT_EQ(form.Session().Calibration(), (TCalibration{2, 1, 160, 120}));
    // Video from 1000 ms on, committed through the ruler's change handler.
    Probe(form).Playback.SetVideoOffset(1000);
    form.TimeRulerAviChange();
    // Seeks, then returns the picture converted to RGB32 so it compares with exported frames.
    const auto shownAt = [&form](int time) {
        Probe(form).Playback.SetCurrentTime(time);
        return Probe(form).Image32->Bitmap().convertToFormat(QImage::Format_RGB32);
    };
    // 501 ms is sample 30, before the video; 1500 ms is sample 90, 500 ms into the video.
    const QImage beforeTheVideo = shownAt(501);
    const QImage withTheVideo = shownAt(1500);
    // Checks the test's own premise: the two moments must differ where the video shows.
    ASSERT_NE(beforeTheVideo.pixel(100, 100), withTheVideo.pixel(100, 100));

    const QString clip = Dir.filePath("shown.avi");
    StartSaveAs(clip);
    // Changed while the export runs: the export keeps what it started with.
    Probe(form).Playback.SetVideoOffset(0);
    form.TimeRulerAviChange();
    ASSERT_TRUE(QTest::qWaitFor([&form] { return !Probe(form).SaveAs().Running(); }, 60000));
    ASSERT_TRUE(Log.Messages.isEmpty()) << Log.Messages.join('\n').toStdString();
    TAviReader written;
    written.Open(clip);
    // 600 samples make 10 s, which is 300 frames at 30 per second.
    EXPECT_EQ(written.FrameCount(), 300);
    // At 30 frames per second, sample 30 (shown from 501 ms) is frame 15, before
    // the video starts, and sample 90 (1.5 s) is frame 45, over video frame 12.
    EXPECT_EQ(written.GetFrame(15).convertToFormat(QImage::Format_RGB32), beforeTheVideo);
    EXPECT_EQ(written.GetFrame(45).convertToFormat(QImage::Format_RGB32), withTheVideo);
}
} // namespace
