#pragma once

#include "timeline/TRulerGeometry.h"
#include "timeline/TRulerPaintState.h"
#include "timeline/TStaticTexts.h"

#include <QImage>

#include <QColor>
#include <QFrame>
#include <QString>
#include <QTimer>
#include <cstdint>
#include <optional>

class TPlaybackController;
class TScrollButton;
class TThreadedTimer;

enum TBtnDown { bdNone, bdLeftUpper, bdLeftLower, bdRightUpper, bdRightLower };
enum TScrollDirection { sdLeft, sdRight, sdNotScrolling };

// A horizontal timeline strip scrolling under a fixed current-time marker: a scale,
// the eye-data span, the video span (draggable), an optional range with two handles.
// Times are milliseconds on one axis; none is clamped and negative times are legal.
// What it shows of playback is the controller's, and it repaints when that
// changes; clicks, keys, scroll buttons and drags become the controller's requests.
//
// Width() is the outer width including the 2-pixel border; mouse positions in the
// handlers below are client coordinates (widget coordinates less the border).
// Writes of texts and the video bar's colour only store: repaint with update() afterwards.
class TCustomTimeRuler : public QFrame
{
    Q_OBJECT

public:
    // The controller outlives the ruler.
    explicit TCustomTimeRuler(TPlaybackController& playback, QWidget* AOwner = nullptr);
    ~TCustomTimeRuler() override;

    int32_t ButtonWidth() const { return FButtonWidth; }
    void SetButtonWidth(int32_t value);

    uint16_t ScrollChangeButtons() const { return FScrollChangeButtons; }
    void SetScrollChangeButtons(uint16_t value) { FScrollChangeButtons = value; }
    // The arrow keys' step in milliseconds while no recording is loaded; over
    // one they step a sample.
    uint16_t ScrollChangeKeyDown() const { return FScrollChangeKeyDown; }
    void SetScrollChangeKeyDown(uint16_t value) { FScrollChangeKeyDown = value; }
    // Pixels per 2000 ms of scale.
    int32_t TimeWidth() const { return FTimeWidth; }

    QString AviFilename() const { return FAviFilename; }
    void SetAviFilename(const QString& value) { FAviFilename = value; }
    QString EyedatFilename() const { return FEyedatFilename; }
    void SetEyedatFilename(const QString& value) { FEyedatFilename = value; }
    bool ShowCurrentArrow() const { return FShowCurrentArrow; }
    void SetShowCurrentArrow(bool value) { FShowCurrentArrow = value; }

    QColor Background1() const { return FBackground1; }
    QColor Background2() const { return FBackground2; }
    QColor EyedatBackground() const { return FEyedatBackground; }
    QColor AviBackground() const { return FAviBackground; }
    void SetAviBackground(const QColor& value) { FAviBackground = value; }
    QColor RangeSelectLeft() const { return FRangeSelectLeft; }
    QColor RangeSelectRight() const { return FRangeSelectRight; }
    QColor RangeSelect() const { return FRangeSelect; }
    QColor EyedatText() const { return FEyedatText; }
    QColor AviText() const { return FAviText; }
    QColor TimelineText() const { return FTimelineText; }
    QColor CurrentArrow() const { return FCurrentArrow; }
    QColor EyedatBorders() const { return FEyedatBorders; }
    QColor EyedatInvalid() const { return FEyedatInvalid; }
    QColor AviBorders() const { return FAviBorders; }
    QColor RulerLines() const { return FRulerLines; }
    QColor DisabledBackground() const { return FDisabledBackground; }

    // The font size in points that the band geometry follows (8 for an 11-pixel font).
    int32_t FontSize() const;
    TRulerGeometry Geometry() const;

signals:
    // The video span moved during a drag (the controller's offset already updated).
    void AviMove();
    // A drag of the video span ended.
    void AviChange();

protected:
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void changeEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    TRulerPaintState PaintState() const;
    void CreateButtons();
    void PlaceButtons();
    TScrollButton* CreateButton(const char* glyph, int height, TBtnDown which);
    int32_t ButtonStep(TBtnDown which) const;
    void ScrollButtonMouseDown(TBtnDown which, Qt::MouseButton button);
    void ScrollButtonMouseUp();
    void RepeatTimerTimer();
    bool GrabObject(int32_t x, int32_t y);
    void SeekAt(int32_t x);
    void DragTo(int32_t x);
    void AutoScrollStep();
    void EndInteraction();
    QPoint ClientPos(const QPointF& widgetPos) const;

    TPlaybackController& FPlayback;
    TScrollButton* FUpperLeftBtn = nullptr;
    TScrollButton* FUpperRightBtn = nullptr;
    TScrollButton* FLowerLeftBtn = nullptr;
    TScrollButton* FLowerRightBtn = nullptr;
    TBtnDown FBtnDown = bdNone;
    int32_t FButtonWidth = 16;
    uint16_t FScrollChangeButtons = 100;
    uint16_t FScrollChangeButtonsMore = 1000;
    uint16_t FScrollChangeKeyDown = 100;
    TThreadedTimer* FTimer = nullptr;
    int32_t FTimeWidth = 80;
    TScrollDirection FScrolling = sdNotScrolling;
    // As last painted, in strip coordinates; none until first painted.
    std::optional<TStripRect> FAviRect;
    std::optional<TStripRect> FLeftRangeRect;
    std::optional<TStripRect> FRightRangeRect;
    int32_t FHit = 0;
    bool FDraggingAvi = false;
    bool FDraggingLeftRange = false;
    bool FDraggingRightRange = false;
    QString FAviFilename;
    QString FEyedatFilename;
    bool FShowCurrentArrow = false;
    QColor FBackground1;
    QColor FBackground2;
    QColor FEyedatBackground;
    QColor FAviBackground;
    QColor FRangeSelectLeft;
    QColor FRangeSelectRight;
    QColor FRangeSelect;
    QColor FEyedatText;
    QColor FAviText;
    QColor FTimelineText;
    QColor FCurrentArrow;
    QColor FEyedatBorders;
    QColor FEyedatInvalid; // the strip under stretches without a pupil
    QColor FAviBorders;
    QColor FRulerLines;
    QColor FDisabledBackground;
    // Paces automatic scrolling: one step a short while after each paint.
    QTimer FAutoScrollTimer;
    // The strip's base layer and the state it was painted for.
    QImage FBase;
    std::optional<TRulerPaintState> FBaseState;
    // The bars' texts, laid out once while they stay the same.
    TStaticTexts FTexts;
};
