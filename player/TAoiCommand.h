#pragma once

#include "core/TAoiEditor.h"
#include "core/TAoiHistory.h"

#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>

class QAction;
class QActionGroup;
class QMainWindow;
class QMenu;
class QToolBar;
class TAoiEditorOverlay;
class TFAoiMeasures;
class TImage32;
class TMenuManager;
class TPlaybackController;
class TRecordingSession;
struct TEnvironmentSettings;

// The areas of interest of the open recording in the window: Tools > Areas
// of Interest (an editing mode over the picture, with its tool bar), Show
// AOIs over playback and in Save As, AOI Measures, and the AOI file beside
// the recording, loaded as the recording opens and saved on request. The
// areas and their history of edits are core state; this only wires them
// to the person's actions.
class TAoiCommand : public QObject
{
public:
    // `redraw` composes the time shown again.
    TAoiCommand(QMainWindow& window, TImage32& pictureControl, const TRecordingSession& session,
                const TPlaybackController& playback, const TEnvironmentSettings& settings, const QString& settingsPath,
                std::function<void()> redraw);
    ~TAoiCommand() override;

    // Its entries in the File menu after `fileAfter` and the separator that
    // follows it, wherever other commands have put them, and in the Tools
    // menu from `toolsPosition` on.
    void AddToMenus(TMenuManager& menus, QMenu* file, QAction* fileAfter, QMenu* tools, int toolsPosition);
    void SetRecordingCommands(bool on);

    // The areas the composition draws: while editing or shown; null otherwise.
    const TAoiSet* Shown() const;
    // The areas Save As draws: those shown when Show AOIs is on, else none.
    TAoiSet ForExport() const;

    // A recording was opened: its AOI file beside it is read when present.
    void Opened();
    // Whether the AOIs may go: unchanged, saved now, or the person says so.
    bool MayDiscard();
    // The recording goes: editing ends and its areas with it.
    void Closed();

    const TAoiEditor& Editor() const { return FEditor; }
    const TAoiHistory& History() const { return FHistory; }
    // The file the AOIs are saved to; empty until one is known.
    const QString& FileName() const { return FFileName; }
    TAoiEditorOverlay* Overlay() const;
    TFAoiMeasures* MeasuresWindow() const { return FMeasures; }

    QAction* EditAction;     // Tools > Areas of Interest, checked while editing
    QAction* ShowAction;     // Tools > Show AOIs
    QAction* MeasuresAction; // Tools > AOI Measures...
    QAction* LoadAction;     // File > Load AOIs...
    QAction* SaveAction;     // File > Save AOIs
    QAction* SaveAsAction;   // File > Save AOIs As...
    QAction* SelectTool;
    QAction* RectangleTool;
    QAction* EllipseTool;
    QAction* PolygonTool;
    QAction* RenameAction;
    QAction* ColourAction;
    QAction* DeleteAction;
    QAction* KeyframeAction;
    QAction* RemoveKeyframeAction;
    QAction* UndoAction;
    QAction* RedoAction;
    QToolBar* ToolBar;

    void Switch(bool on);
    void ShowMeasures();
    void Load();
    bool Save();
    bool SaveAs();

private:
    QAction* MakeAction(const QString& caption, const QString& hint, const std::function<void()>& run);
    QAction* MakeTool(const QString& caption, TAoiTool tool, QActionGroup* group);
    // Runs an edit, showing its refusal, then brings the window up to date.
    void Edit(const std::function<void()>& edit);
    void Changed();
    void ShowToolBar(bool on);
    void Reset(const TAoiSet& set, const QString& fileName);
    void SaveTo(const QString& fileName);
    double Time() const;

    QMainWindow& FWindow;
    TImage32& FPictureControl;
    const TRecordingSession& FSession;
    const TPlaybackController& FPlayback;
    const TEnvironmentSettings& FSettings;
    QString FSettingsPath;
    std::function<void()> FRedraw;
    TAoiHistory FHistory;
    TAoiEditor FEditor{FHistory};
    QString FFileName;
    bool FRecordingOpen = false;
    QPointer<TAoiEditorOverlay> FOverlay;
    TFAoiMeasures* FMeasures = nullptr;
};
