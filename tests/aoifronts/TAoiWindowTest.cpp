#include "core/TAoiFile.h"
#include "dialogs/TFAoiMeasures.h"
#include "dialogs/TFOpen.h"
#include "player/TAoiCommand.h"
#include "player/TAoiEditorOverlay.h"
#include "player/TCommandLineAoiMetrics.h"
#include "player/TCommandLineBatch.h"
#include "player/TImage32.h"
#include "tests/aoifronts/AoiFrontFixtures.h"
#include "tests/player/PlayerTestSupport.h"
#include "tests/player/TMainFormProbe.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QFileInfo>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <QTimer>
#include <QToolBar>

#include <gtest/gtest.h>

namespace {
// Answers for the person at the screen: files and names from queues,
// questions with one answer, and every message kept.
class Answers
{
public:
    Answers()
    {
        TUserDialogs::SetHandler([this](const TUserDialogs::Request& request) -> QString {
            switch (request.kind) {
            case TUserDialogs::Kind::Error:
            case TUserDialogs::Kind::Information: Messages << request.text; return {};
            case TUserDialogs::Kind::Question: Questions << request.text; return Answer;
            default: return Files.isEmpty() ? QString() : Files.takeFirst();
            }
        });
    }
    ~Answers() { TUserDialogs::SetHandler(nullptr); }

    QStringList Messages;
    QStringList Questions;
    QStringList Files; // and names
    QString Answer;    // "Yes", "No" or empty for Cancel
};

class AoiWindowTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        FForm = std::make_unique<TMainForm>(FFixtures.Path(""));
        FForm->ScreenSize = [] { return QSize(1920, 1200); };
        FForm->show();
        FForm->FormActivate();
        Open();
    }

    void TearDown() override
    {
        FAnswers.Answer = "No"; // unsaved areas go with the test
        FForm.reset();
    }

    void Open()
    {
        TFOpen& dialog = *Probe(*FForm).FOpen;
        TRecordingParameters entries = dialog.Parameters();
        entries.EyedatFilename = FFixtures.Recording();
        entries.EyedatSize = entries.PlayerSize = QSize(640, 480);
        entries.BitmapChosen = true;
        entries.VideoChosen = false;
        entries.BitmapFilename = FFixtures.Picture();
        dialog.SetParameters(entries);
        QTimer::singleShot(0, &dialog, [&dialog] { QTest::keyClick(&dialog, Qt::Key_Return); });
        FForm->FileOpenActionExecute();
        ASSERT_TRUE(FForm->RecordingOpen());
    }

    TAoiCommand& Aois() const { return Probe(*FForm).Aois(); }
    const TAoiSet& Set() const { return Aois().History().Set(); }
    TAoiEditorOverlay& Overlay() const { return *Aois().Overlay(); }
    QPoint At(QPointF picturePoint) const { return Overlay().PictureToControl(picturePoint).toPoint(); }
    // Where a press at `picturePoint` lands in the picture, after rounding to the control's pixels.
    QPointF Landing(QPointF picturePoint) const { return Overlay().ControlToPicture(At(picturePoint)); }

    // The mouse as a person moves it, in the picture's pixels.
    void Drag(QPointF from, QPointF to) const
    {
        QTest::mousePress(&Overlay(), Qt::LeftButton, {}, At(from));
        QTest::mouseMove(&Overlay(), At((from + to) / 2));
        QTest::mouseMove(&Overlay(), At(to));
        QTest::mouseRelease(&Overlay(), Qt::LeftButton, {}, At(to));
    }
    void Click(QPointF at) const { QTest::mouseClick(&Overlay(), Qt::LeftButton, {}, At(at)); }
    // Keys reach the window as a person's do, shortcuts included.
    void Keys(Qt::Key key, Qt::KeyboardModifiers modifiers = {}) const
    {
        FForm->activateWindow();
        ASSERT_TRUE(QTest::qWaitFor([this] { return QApplication::activeWindow() == FForm.get(); }));
        QTest::keyClick(FForm->windowHandle(), key, modifiers);
    }

    QRectF Bounds(int index, double timeMs = 0) const { return Set().At(index).OutlineAt(timeMs).Bounds(); }
    QRgb Shown(QPointF picturePoint) const { return Probe(*FForm).Image32->Bitmap().pixel(picturePoint.toPoint()); }
    // Whether the composed picture has `colour` within a pixel of `picturePoint`,
    // where an outline two pixels wide lies on a fractional edge.
    bool ShownNear(QPointF picturePoint, const QColor& colour) const
    {
        for (int dx = -1; dx <= 1; ++dx)
            for (int dy = -1; dy <= 1; ++dy)
                if (Shown(picturePoint + QPointF(dx, dy)) == colour.rgb())
                    return true;
        return false;
    }

    AoiFrontFixtures FFixtures;
    Answers FAnswers;
    std::unique_ptr<TMainForm> FForm;
};
} // namespace

TEST_F(AoiWindowTest, EditingModeDrawsMovesReshapesAndUndoesWithTheMouseAndKeys)
{
    EXPECT_FALSE(Aois().ToolBar->isVisible());
    const QSize picture = Probe(*FForm).Image32->size();
    Aois().EditAction->trigger();
    ASSERT_NE(Aois().Overlay(), nullptr);
    EXPECT_TRUE(Aois().ToolBar->isVisible());
    // The bar takes room beside the picture, not from it.
    EXPECT_TRUE(QTest::qWaitFor([&] { return Probe(*FForm).Image32->size() == picture; }))
        << Probe(*FForm).Image32->width() << "x" << Probe(*FForm).Image32->height();
    Overlay().setFocus();

    Aois().RectangleTool->trigger();
    Drag({60, 60}, {160, 160});
    ASSERT_EQ(Set().Count(), 1);
    EXPECT_EQ(Set().At(0).Shape(), TAoiShape::Rectangle);
    EXPECT_EQ(Bounds(0), QRectF(Landing({60, 60}), Landing({160, 160})));
    EXPECT_EQ(Aois().Editor().Selected(), 0);
    // The composed picture shows it in its colour.
    EXPECT_TRUE(ShownNear(Bounds(0).bottomLeft() + QPointF(0, -10), Set().At(0).Color()));

    // Moved by its inside, then reshaped by its bottom right handle.
    const QRectF drawn = Bounds(0);
    Drag(drawn.center(), drawn.center() + QPointF(40, 20));
    const QPointF by = Landing(drawn.center() + QPointF(40, 20)) - Landing(drawn.center());
    EXPECT_EQ(Bounds(0), drawn.translated(by));
    const QRectF moved = Bounds(0);
    Drag(moved.bottomRight(), moved.bottomRight() + QPointF(30, 30));
    EXPECT_EQ(Bounds(0).topLeft(), moved.topLeft());
    EXPECT_NEAR(Bounds(0).right(), moved.right() + 30, 1.5);
    EXPECT_NEAR(Bounds(0).bottom(), moved.bottom() + 30, 1.5);

    // A polygon of three clicks closed by a double click on its last vertex.
    Aois().PolygonTool->trigger();
    Click({300, 300});
    Click({400, 300});
    Click({350, 400});
    QTest::mouseDClick(&Overlay(), Qt::LeftButton, {}, At({350, 400}));
    ASSERT_EQ(Set().Count(), 2);
    EXPECT_EQ(Set().At(1).Shape(), TAoiShape::Polygon);
    EXPECT_EQ(Set().At(1).Keyframes()[0].Outline.Points().size(), 3u);

    // Each gesture is one step back, and forth again by either key.
    Keys(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(Set().Count(), 1);
    Keys(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(Bounds(0), moved);
    Keys(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(Bounds(0), drawn);
    Keys(Qt::Key_Y, Qt::ControlModifier);
    EXPECT_NE(Bounds(0), drawn);
    Keys(Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(Set().Count(), 1);
    EXPECT_EQ(Bounds(0).topLeft(), moved.topLeft());
    EXPECT_NE(Bounds(0), moved);

    // Deleted with its key; leaving the mode takes the layer and the bar away.
    Click(Bounds(0).center());
    Keys(Qt::Key_Delete);
    EXPECT_EQ(Set().Count(), 0);
    Aois().EditAction->trigger();
    EXPECT_EQ(Aois().Overlay(), nullptr);
    EXPECT_FALSE(Aois().ToolBar->isVisible());
    EXPECT_TRUE(QTest::qWaitFor([&] { return Probe(*FForm).Image32->size() == picture; }));
    EXPECT_EQ(FAnswers.Messages, QStringList());
}

// The AOI file's commands stand in a group of their own after Close.
TEST_F(AoiWindowTest, FileMenuHoldsTheAoiCommandsInAGroupAfterClose)
{
    QStringList texts;
    for (const QAction* action : Aois().LoadAction->associatedObjects().isEmpty()
                                     ? QList<QAction*>()
                                     : qobject_cast<QMenu*>(Aois().LoadAction->associatedObjects().front())->actions())
        texts << (action->isSeparator() ? QStringLiteral("-") : action->text());
    const qsizetype close = texts.indexOf(QStringLiteral("&Close"));
    ASSERT_GE(close, 0) << qPrintable(texts.join(QLatin1Char('|')));
    EXPECT_EQ(texts.mid(close, 6), (QStringList{"&Close", "-", "&Load AOIs...", "Save &AOIs", "Save AOIs As...", "-"}))
        << qPrintable(texts.join(QLatin1Char('|')));
    EXPECT_NE(texts.mid(close + 6, 1), QStringList{"-"}) << qPrintable(texts.join(QLatin1Char('|')));
}

// In a window wider than the picture, the picture stands in a border; an area
// drawn on it lands where the picture shows those pixels.
TEST_F(AoiWindowTest, AreasDrawnInAWideWindowLandWhereThePictureShowsThem)
{
    TImage32& image = *Probe(*FForm).Image32;
    const QSize before = image.size();
    FForm->resize(FForm->width() + 400, FForm->height());
    ASSERT_TRUE(QTest::qWaitFor([&] { return image.width() > before.width() + 200; }));
    Aois().EditAction->trigger();
    ASSERT_NE(Aois().Overlay(), nullptr);
    ASSERT_GT(image.Letterbox().PictureRect().left(), 50);
    Overlay().setFocus();
    Aois().RectangleTool->trigger();
    const TLetterbox shown = image.Letterbox();
    QTest::mousePress(&Overlay(), Qt::LeftButton, {}, shown.ToControl({60, 60}).toPoint());
    QTest::mouseMove(&Overlay(), shown.ToControl({110, 110}).toPoint());
    QTest::mouseMove(&Overlay(), shown.ToControl({160, 160}).toPoint());
    QTest::mouseRelease(&Overlay(), Qt::LeftButton, {}, shown.ToControl({160, 160}).toPoint());
    ASSERT_EQ(Set().Count(), 1);
    const QRectF drawn = Bounds(0);
    EXPECT_NEAR(drawn.left(), 60, 1.5);
    EXPECT_NEAR(drawn.top(), 60, 1.5);
    EXPECT_NEAR(drawn.right(), 160, 1.5);
    EXPECT_NEAR(drawn.bottom(), 160, 1.5);
}

TEST_F(AoiWindowTest, StepsToATimeAndMovesTheAreaThereToSetAKeyframe)
{
    Aois().EditAction->trigger();
    Overlay().setFocus();
    Aois().EllipseTool->trigger();
    Drag({100, 100}, {200, 160});
    const QRectF start = Bounds(0);

    TPlaybackController& playback = Probe(*FForm).Playback;
    playback.SetCurrentTime(800);
    Keys(Qt::Key_K);
    ASSERT_TRUE(Set().At(0).Dynamic());
    Drag(start.center(), start.center() + QPointF(200, 100));
    const QPointF by = Landing(start.center() + QPointF(200, 100)) - Landing(start.center());
    EXPECT_EQ(Bounds(0, 800), start.translated(by));
    EXPECT_EQ(Bounds(0, 0), start);
    EXPECT_EQ(Bounds(0, 400), start.translated(by / 2));

    // Drawn where it is at the time shown.
    EXPECT_TRUE(ShownNear(QPointF(Bounds(0, 800).left(), Bounds(0, 800).center().y()), Set().At(0).Color()));

    Keys(Qt::Key_K, Qt::ShiftModifier);
    EXPECT_FALSE(Set().At(0).Dynamic());
    EXPECT_EQ(Bounds(0, 800), start);
    // There is no keyframe at 800 ms now.
    Keys(Qt::Key_K, Qt::ShiftModifier);
    ASSERT_EQ(FAnswers.Messages.size(), 1);
    EXPECT_TRUE(FAnswers.Messages[0].startsWith("Error: ")) << FAnswers.Messages[0].toStdString();
    Keys(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(Bounds(0, 800), start.translated(by));
}

TEST_F(AoiWindowTest, ShowAoisDrawsThemOverPlaybackOnlyWhenOn)
{
    FAnswers.Files << FFixtures.Aois();
    Aois().LoadAction->trigger();
    ASSERT_EQ(Set().Count(), 2);
    FForm->TimerTimer();
    const QRgb background = qRgb(40, 40, 40);
    EXPECT_EQ(Shown({60, 150}), background);
    Aois().ShowAction->trigger();
    EXPECT_EQ(Shown({60, 150}), qRgb(0xff, 0x88, 0x00));
    Aois().ShowAction->trigger();
    EXPECT_EQ(Shown({60, 150}), background);
}

TEST_F(AoiWindowTest, TheSidecarIsSavedReadOnOpeningAndUnsavedAreasAreAskedFor)
{
    Aois().EditAction->trigger();
    Aois().RectangleTool->trigger();
    Drag({60, 60}, {160, 160});
    const TAoiSet drawn = Set();
    const QString sidecar = FFixtures.Path("scene.aois.json");
    QFile::remove(sidecar);

    // Closing asks; Cancel keeps the recording open and its areas.
    FAnswers.Answer = "";
    Probe(*FForm).FileCloseAction->trigger();
    EXPECT_EQ(FAnswers.Questions, QStringList{"Save the changes to the AOIs?"});
    EXPECT_TRUE(FForm->RecordingOpen());
    EXPECT_EQ(Set(), drawn);

    // Yes saves them beside the recording before closing.
    FAnswers.Answer = "Yes";
    Probe(*FForm).FileCloseAction->trigger();
    EXPECT_FALSE(FForm->RecordingOpen());
    EXPECT_EQ(TAoiFile::Load(sidecar), drawn);

    // Opening the recording again reads them.
    Open();
    EXPECT_EQ(Set(), drawn);
    EXPECT_FALSE(Aois().History().Modified());
}

// Opening a group closes the recording, so its unsaved areas are asked for
// first; Cancel keeps both and asks for no list.
TEST_F(AoiWindowTest, OpeningAGroupAsksForUnsavedAreasFirst)
{
    Aois().EditAction->trigger();
    Aois().RectangleTool->trigger();
    Drag({60, 60}, {160, 160});
    const TAoiSet drawn = Set();
    FAnswers.Answer = "";
    FAnswers.Files << FFixtures.Path("none.csv");
    Probe(*FForm).FileOpenGroupAction->trigger();
    EXPECT_EQ(FAnswers.Questions, QStringList{"Save the changes to the AOIs?"});
    EXPECT_EQ(FAnswers.Files.size(), 1) << "no list was asked for";
    EXPECT_TRUE(FForm->RecordingOpen());
    EXPECT_EQ(Set(), drawn);
}

TEST_F(AoiWindowTest, ADamagedSidecarIsReportedAndNeverSavedOver)
{
    const QString sidecar = FFixtures.Write("scene.aois.json", "{\"version\": 1, \"aois\": [");
    Probe(*FForm).FileCloseAction->trigger();
    Open();
    ASSERT_EQ(FAnswers.Messages.size(), 1);
    EXPECT_TRUE(FAnswers.Messages[0].startsWith("Error: Cannot read the AOI file " + sidecar + ": it is not JSON"))
        << FAnswers.Messages[0].toStdString();
    EXPECT_EQ(Set().Count(), 0);
    // Saving asks for a name, and cancelled writes nothing.
    Aois().SaveAction->trigger();
    EXPECT_EQ(AoiFrontFixtures::Read(sidecar), "{\"version\": 1, \"aois\": [");
}

// One AOI file drawn in the window gives one table in the window, from
// --aoi-metrics and from a batch list.
TEST_F(AoiWindowTest, AreasDrawnInTheWindowMeasureAlikeEverywhere)
{
    Aois().EditAction->trigger();
    Aois().RectangleTool->trigger();
    Drag({60, 60}, {160, 160});
    Aois().EllipseTool->trigger();
    Drag({340, 250}, {470, 350});
    const QString drawn = FFixtures.Path("drawn.aois.json");
    FAnswers.Files << drawn;
    Aois().SaveAsAction->trigger();
    ASSERT_TRUE(QFileInfo::exists(drawn));

    Aois().MeasuresAction->trigger();
    TFAoiMeasures& window = *Aois().MeasuresWindow();
    ASSERT_TRUE(window.isVisible());
    EXPECT_EQ(window.Table->rowCount(), 2);
    const QString inWindow = FFixtures.Path("window.csv");
    FAnswers.Files << inWindow;
    window.BSave->click();

    const QString alone = FFixtures.Path("alone.csv");
    ASSERT_EQ(FFixtures
                  .Run(&TCommandLineAoiMetrics::Run, QStringList{"--aoi-metrics", alone} +
                                                         FFixtures.RecordingArguments() + QStringList{"--aois", drawn})
                  .ExitCode,
              0);
    const QString list =
        FFixtures.Write("list.csv", "recording,output,picture,eyedat_size,player_size,fps,aois,aoi_metrics\n"
                                    "scene.eyd,batch.avi,scene.png,640x480,640x480,5,"
                                    "drawn.aois.json,batch.csv\n");
    ASSERT_EQ(FFixtures.Run(&TCommandLineBatch::Run, {"--export-batch", list}).ExitCode, 0);

    const QByteArray table = AoiFrontFixtures::Read(inWindow);
    EXPECT_EQ(table.count('\n'), 3);
    EXPECT_EQ(table, TAoiMeasureTable::Csv(window.Result()));
    EXPECT_EQ(AoiFrontFixtures::Read(alone), table);
    EXPECT_EQ(AoiFrontFixtures::Read(FFixtures.Path("batch.csv")), table);
    EXPECT_EQ(FAnswers.Messages, QStringList());
}

TEST_F(AoiWindowTest, MeasuresCoverTheSelectedRangeAndCopyAsColumns)
{
    FAnswers.Files << FFixtures.Aois();
    Aois().LoadAction->trigger();
    TPlaybackController& playback = Probe(*FForm).Playback;
    playback.SetRangeMode(true);
    playback.SetRangeStart(500);
    playback.SetRangeEnd(1100);
    Aois().MeasuresAction->trigger();
    TFAoiMeasures& window = *Aois().MeasuresWindow();
    EXPECT_EQ(window.LSpan->text(), "Over the selected range, 500-1100 ms.");
    EXPECT_EQ(TAoiMeasureTable::Csv(window.Result()),
              TAoiMeasureTable::Csv(FFixtures.Measured(Set(), std::pair(500.0, 1100.0))));
    window.BCopy->click();
    EXPECT_EQ(QApplication::clipboard()->text(), TAoiMeasureTable::Text(window.Result()));
}
