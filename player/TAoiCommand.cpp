/*
 * Wires the areas-of-interest editor to the window. The constructor makes actions parented to the
 * window, each connected to a lambda. Edits go through Edit, which runs the change, shows any
 * exception, then calls Changed to re-enable and re-check the commands, repaints the overlay and
 * calls FRedraw. FEditor works on FHistory, so undo, redo and the modified flag come from the
 * history. Opened reads the sidecar file, MayDiscard guards Load and the caller's close, and
 * SaveTo marks the history saved only after a successful write. Switch makes or deletes the
 * overlay and shows or hides the tool bar.
 */
#include "player/TAoiCommand.h"

#include "core/TAoiFile.h"
#include "core/TPlaybackController.h"
#include "core/TRecordingSession.h"
#include "dialogs/TFAoiMeasures.h"
#include "eyedata/TEyedatContainer.h"
#include "menus/TMenuManager.h"
#include "menus/TUserDialogs.h"
#include "player/TAoiEditorOverlay.h"
#include "player/TImage32.h"

#include <QAction>
#include <QActionGroup>
#include <QFileInfo>
#include <QMainWindow>
#include <QMenu>
#include <QToolBar>

namespace {
const QString AoiFilter = QStringLiteral("AOI files (*.aois.json);;JSON files (*.json);;All files (*)");
} // namespace

// The QObject parent is the window, so this object is destroyed with it.
TAoiCommand::TAoiCommand(QMainWindow& window, TImage32& pictureControl, const TRecordingSession& session,
                         const TPlaybackController& playback, const TEnvironmentSettings& settings,
                         const QString& settingsPath, std::function<void()> redraw)
    : QObject(&window), FWindow(window), FPictureControl(pictureControl), FSession(session), FPlayback(playback),
      FSettings(settings), FSettingsPath(settingsPath), FRedraw(std::move(redraw))
{
    // Qt has already toggled the checkable action when triggered fires, so isChecked is the new
    // state.
    EditAction = MakeAction(QStringLiteral("&Areas of Interest"), QStringLiteral("Draw and edit areas of interest"),
                            [this] { Switch(EditAction->isChecked()); });
    EditAction->setCheckable(true);
    ShowAction = MakeAction(QStringLiteral("Show A&OIs"), QStringLiteral("Draw the AOIs over playback and in Save As"),
                            [this] { FRedraw(); });
    ShowAction->setCheckable(true);
    MeasuresAction = MakeAction(QStringLiteral("AOI &Measures..."), {}, [this] { ShowMeasures(); });
    LoadAction = MakeAction(QStringLiteral("&Load AOIs..."), {}, [this] { Load(); });
    SaveAction = MakeAction(QStringLiteral("Save &AOIs"), {}, [this] { Save(); });
    SaveAsAction = MakeAction(QStringLiteral("Save AOIs As..."), {}, [this] { SaveAs(); });

    auto* tools = new QActionGroup(this);
    SelectTool = MakeTool(QStringLiteral("Select"), TAoiTool::Select, tools);
    RectangleTool = MakeTool(QStringLiteral("Rectangle"), TAoiTool::Rectangle, tools);
    EllipseTool = MakeTool(QStringLiteral("Ellipse"), TAoiTool::Ellipse, tools);
    PolygonTool = MakeTool(QStringLiteral("Polygon"), TAoiTool::Polygon, tools);
    // Does nothing without a selection; an empty name, including a cancelled dialog, leaves the
    // AOI as it is.
    RenameAction = MakeAction(QStringLiteral("Rename..."), QStringLiteral("Rename the selected AOI (F2)"), [this] {
        if (FEditor.Selected() < 0)
            return;
        const QString name =
            TUserDialogs::GetText(QStringLiteral("Name of the AOI:"), FEditor.Set().At(FEditor.Selected()).Name());
        if (!name.isEmpty())
            Edit([this, name] { FEditor.Rename(name); });
    });
    RenameAction->setShortcut(Qt::Key_F2);
    // A cancelled colour dialog gives an invalid colour, and nothing changes.
    ColourAction = MakeAction(QStringLiteral("Colour..."), QStringLiteral("Colour of the selected AOI"), [this] {
        if (FEditor.Selected() < 0)
            return;
        const QColor colour = TUserDialogs::GetColor(FEditor.Set().At(FEditor.Selected()).Color());
        if (colour.isValid())
            Edit([this, colour] { FEditor.SetColor(colour); });
    });
    DeleteAction = MakeAction(QStringLiteral("Delete"), QStringLiteral("Delete the selected AOI (Del)"),
                              [this] { Edit([this] { FEditor.Delete(); }); });
    DeleteAction->setShortcut(QKeySequence::Delete);
    KeyframeAction = MakeAction(QStringLiteral("Set Keyframe"),
                                QStringLiteral("A keyframe of the selected AOI at the time shown (K)"),
                                [this] { Edit([this] { FEditor.SetKeyframe(Time()); }); });
    KeyframeAction->setShortcut(Qt::Key_K);
    RemoveKeyframeAction = MakeAction(QStringLiteral("Remove Keyframe"),
                                      QStringLiteral("Remove the selected AOI's keyframe at the time shown (Shift+K)"),
                                      [this] { Edit([this] { FEditor.RemoveKeyframe(Time()); }); });
    RemoveKeyframeAction->setShortcut(Qt::SHIFT | Qt::Key_K);
    // Checks CanUndo again inside the handler, as well as through the enabled state that Changed
    // sets.
    UndoAction = MakeAction(QStringLiteral("Undo"), QStringLiteral("Undo (Ctrl+Z)"), [this] {
        if (FHistory.CanUndo())
            Edit([this] { FEditor.Undo(); });
    });
    UndoAction->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Z));
    RedoAction = MakeAction(QStringLiteral("Redo"), QStringLiteral("Redo (Ctrl+Shift+Z or Ctrl+Y)"), [this] {
        if (FHistory.CanRedo())
            Edit([this] { FEditor.Redo(); });
    });
    RedoAction->setShortcuts({QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z), QKeySequence(Qt::CTRL | Qt::Key_Y)});

    // Parented to the window and hidden until editing starts.
    ToolBar = new QToolBar(QStringLiteral("AOI editor"), &window);
    ToolBar->setObjectName(QStringLiteral("AoiToolBar"));
    ToolBar->setMovable(false);
    ToolBar->setToolButtonStyle(Qt::ToolButtonTextOnly);
    for (QAction* action : {SelectTool, RectangleTool, EllipseTool, PolygonTool})
        ToolBar->addAction(action);
    ToolBar->addSeparator();
    for (QAction* action : {RenameAction, ColourAction, DeleteAction})
        ToolBar->addAction(action);
    ToolBar->addSeparator();
    for (QAction* action : {KeyframeAction, RemoveKeyframeAction})
        ToolBar->addAction(action);
    ToolBar->addSeparator();
    for (QAction* action : {UndoAction, RedoAction})
        ToolBar->addAction(action);
    // A palette beside the picture, as drawing programs have, leaves the
    // picture's height alone.
    window.addToolBar(Qt::LeftToolBarArea, ToolBar);
    ToolBar->hide();
    // The editor's keys work while it is on, with its bar shown or not.
    window.addActions(ToolBar->actions());
    // Disables the commands that need a recording and runs Changed, which touches every action
    // made above, so it must come last.
    SetRecordingCommands(false);
}

TAoiCommand::~TAoiCommand() = default;

QAction* TAoiCommand::MakeAction(const QString& caption, const QString& hint, const std::function<void()>& run)
{
    auto* action = new QAction(caption, &FWindow);
    // Without a hint, the tool tip is the caption without its mnemonic and ellipsis: "&Load
    // AOIs..." gives "Load AOIs".
    action->setToolTip(hint.isEmpty() ? QString(caption).remove(QLatin1Char('&')).remove(QStringLiteral("...")) : hint);
    action->setStatusTip(hint);
    // This object is the context, so the connection ends when it is destroyed.
    connect(action, &QAction::triggered, this, run);
    return action;
}

QAction* TAoiCommand::MakeTool(const QString& caption, TAoiTool tool, QActionGroup* group)
{
    // The hint reads e.g. "Rectangle: draw with it, or select to move and reshape". Choosing a
    // tool goes through Edit, so Changed afterwards checks the action that matches FEditor.Tool().
    QAction* action =
        MakeAction(caption, QStringLiteral("%1: draw with it, or select to move and reshape").arg(caption),
                   [this, tool] { Edit([this, tool] { FEditor.SetTool(tool); }); });
    action->setCheckable(true);
    // Select starts checked; the group is exclusive by default, so one tool is checked at a time.
    action->setChecked(tool == TAoiTool::Select);
    group->addAction(action);
    return action;
}

void TAoiCommand::AddToMenus(TMenuManager& menus, QMenu* file, QAction* fileAfter, QMenu* tools, int toolsPosition)
{
    // The +2 skips fileAfter and the separator after it. With fileAfter at index 3, Load goes to
    // 5, Save to 6, Save As to 7 and the new separator to 8. If fileAfter is not in the menu,
    // indexOf gives -1 and insertion starts at 1.
    int filePosition = int(file->actions().indexOf(fileAfter)) + 2;
    for (QAction* action : {LoadAction, SaveAction, SaveAsAction})
        menus.AddMenuItem(file, filePosition++, action);
    menus.AddSeparatorItem(file, filePosition);
    for (QAction* action : {EditAction, ShowAction, MeasuresAction})
        menus.AddMenuItem(tools, toolsPosition++, action);
}

void TAoiCommand::SetRecordingCommands(bool on)
{
    // Changed combines this with EditAction, so the editing tools stay disabled while no recording
    // is open.
    FRecordingOpen = on;
    for (QAction* action : {EditAction, MeasuresAction, LoadAction, SaveAction, SaveAsAction})
        action->setEnabled(on);
    Changed();
}

double TAoiCommand::Time() const
{
    return FPlayback.CurrentTime();
}

const TAoiSet* TAoiCommand::Shown() const
{
    // Points into the history's set, so it stays usable only while FHistory is not reset.
    return EditAction->isChecked() || ShowAction->isChecked() ? &FHistory.Set() : nullptr;
}

TAoiSet TAoiCommand::ForExport() const
{
    // Returns a copy, or an empty set when Show AOIs is off, even while editing.
    return ShowAction->isChecked() ? FHistory.Set() : TAoiSet();
}

TAoiEditorOverlay* TAoiCommand::Overlay() const
{
    return FOverlay.data();
}

void TAoiCommand::Switch(bool on)
{
    // Keeps the action in step when Switch is called directly, as Closed does.
    EditAction->setChecked(on);
    if (on && !FOverlay) {
        // The overlay is a child of the picture control and is tracked by a QPointer, so the
        // pointer becomes null if Qt destroys it first.
        FOverlay = new TAoiEditorOverlay(&FPictureControl, FEditor, FSession.Parameters().PlayerSize);
        FOverlay->Time = [this] { return Time(); };
        FOverlay->OnChange = [this] {
            Changed();
            FRedraw();
        };
    } else if (!on) {
        // Deleting through the QPointer nulls it, so the next Switch(true) makes a fresh overlay;
        // the editor then drops its current selection.
        delete FOverlay.data();
        FEditor.Cancel();
        FEditor.Select(-1);
    }
    ShowToolBar(on);
    Changed();
    FRedraw();
}

// The window grows by the bar's width, so the picture keeps its size.
void TAoiCommand::ShowToolBar(bool on)
{
    // Returns early when the bar is already in the asked state, so the window is not resized
    // twice.
    if (ToolBar->isHidden() == !on)
        return;
    ToolBar->setVisible(on);
    // A maximized or full-screen window keeps its size, so only the bar's visibility changes.
    if (FWindow.isMaximized() || FWindow.isFullScreen())
        return;
    const int width = ToolBar->sizeHint().width();
    // With a 1000-pixel window and an 80-pixel bar, showing it gives 1080 and hiding it gives 1000
    // again.
    FWindow.resize(FWindow.width() + (on ? width : -width), FWindow.height());
}

void TAoiCommand::Edit(const std::function<void()>& edit)
{
    // An exception from the edit becomes an error box; the refresh below runs either way.
    try {
        edit();
    } catch (const std::exception& e) {
        TUserDialogs::ShowError(e);
    }
    Changed();
    if (FOverlay)
        FOverlay->update();
    FRedraw();
}

// The commands follow the editor's state.
void TAoiCommand::Changed()
{
    // Selection-based commands need editing and a selected AOI; Undo and Redo also need the
    // history to allow them.
    const bool editing = FRecordingOpen && EditAction->isChecked();
    const bool selected = editing && FEditor.Selected() >= 0;
    for (QAction* action : {SelectTool, RectangleTool, EllipseTool, PolygonTool})
        action->setEnabled(editing);
    for (QAction* action : {RenameAction, ColourAction, DeleteAction, KeyframeAction, RemoveKeyframeAction})
        action->setEnabled(selected);
    UndoAction->setEnabled(editing && FHistory.CanUndo());
    RedoAction->setEnabled(editing && FHistory.CanRedo());
    QAction* const tools[] = {SelectTool, RectangleTool, EllipseTool, PolygonTool};
    // Indexes the array by the tool's integer value, so the array order must follow the TAoiTool
    // enumerators. Checking one tool unchecks the rest of the exclusive group.
    tools[int(FEditor.Tool())]->setChecked(true);
}

void TAoiCommand::Reset(const TAoiSet& set, const QString& fileName)
{
    // The editor's work in progress and its selection are dropped before the history takes the new
    // set.
    FEditor.Cancel();
    FEditor.Select(-1);
    FHistory.Reset(set);
    FFileName = fileName;
    Changed();
}

void TAoiCommand::Opened()
{
    const QString sidecar = TAoiFile::SidecarName(FSession.Parameters().EyedatFilename);
    // Clears the old areas first, so a failed or absent file leaves an empty set. FFileName stays
    // the sidecar, so a later Save writes there without asking.
    Reset({}, sidecar);
    if (!QFileInfo::exists(sidecar))
        return;
    try {
        Reset(TAoiFile::Load(sidecar), sidecar);
    } catch (const std::exception& e) {
        // Saving must not put an empty set over the file the person may mend.
        FFileName.clear();
        TUserDialogs::ShowError(e);
    }
}

bool TAoiCommand::MayDiscard()
{
    // Save and SaveAs return true only when the history is no longer modified. A failed save
    // therefore keeps the AOIs, and Cancel gives an empty answer, which returns false.
    if (!FHistory.Modified())
        return true;
    const QString answer = TUserDialogs::AskYesNoCancel(QStringLiteral("Save the changes to the AOIs?"));
    if (answer == QStringLiteral("Yes"))
        return Save();
    return answer == QStringLiteral("No");
}

void TAoiCommand::Closed()
{
    // Editing ends first, which deletes the overlay and hides the tool bar before the set is
    // emptied.
    if (EditAction->isChecked())
        Switch(false);
    Reset({}, {});
    if (FMeasures)
        FMeasures->close();
}

void TAoiCommand::Load()
{
    if (!MayDiscard())
        return;
    const QString fileName = TUserDialogs::GetOpenFileName(QStringLiteral("Load AOIs"), FFileName, AoiFilter);
    if (fileName.isEmpty())
        return;
    try {
        // If loading throws, Reset is never reached, so both the set and FFileName are kept.
        Reset(TAoiFile::Load(fileName), fileName);
    } catch (const std::exception& e) {
        TUserDialogs::ShowError(e); // the AOIs in the window stay
    }
    FRedraw();
}

bool TAoiCommand::Save()
{
    // With no file known, the person is asked for one.
    if (FFileName.isEmpty())
        return SaveAs();
    SaveTo(FFileName);
    return !FHistory.Modified();
}

bool TAoiCommand::SaveAs()
{
    // Suggests the sidecar file beside the recording until a file name is known.
    const QString fileName = TUserDialogs::GetSaveFileName(
        QStringLiteral("Save AOIs"),
        FFileName.isEmpty() ? TAoiFile::SidecarName(FSession.Parameters().EyedatFilename) : FFileName, AoiFilter);
    if (fileName.isEmpty())
        return false;
    SaveTo(fileName);
    return !FHistory.Modified();
}

void TAoiCommand::SaveTo(const QString& fileName)
{
    try {
        // MarkSaved and the new file name follow only a successful Save; on an exception both stay
        // as they were.
        TAoiFile::Save(FHistory.Set(), fileName);
        FHistory.MarkSaved();
        FFileName = fileName;
    } catch (const std::exception& e) {
        TUserDialogs::ShowError(e);
    }
}

void TAoiCommand::ShowMeasures()
{
    std::optional<std::pair<double, double>> range;
    // In range mode the measures cover only the range, e.g. "Over the selected range, 1000-5000
    // ms."
    QString span = QStringLiteral("Over the whole recording, 0-%1 ms.").arg(FSession.Eyedata().Duration());
    if (FPlayback.RangeMode()) {
        range = std::pair<double, double>(FPlayback.RangeStart(), FPlayback.RangeEnd());
        span =
            QStringLiteral("Over the selected range, %1-%2 ms.").arg(FPlayback.RangeStart()).arg(FPlayback.RangeEnd());
    }
    try {
        const TAoiMeasures::TResult result =
            TAoiMeasures::Measure(FHistory.Set(), TAoiMeasures::Input(FSession, FSettings, range));
        // The window is made once as a child of the main window and reused on later calls.
        if (!FMeasures)
            FMeasures = new TFAoiMeasures(&FWindow);
        // Lists the recording's files, then the settings path, then the AOI file, which may be
        // empty.
        FMeasures->Inputs = FSession.Parameters().Files() << FSettingsPath << FFileName;
        FMeasures->Show(result, span);
        FMeasures->show();
        FMeasures->raise();
    } catch (const std::exception& e) {
        TUserDialogs::ShowError(e);
    }
}
