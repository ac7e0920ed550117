#pragma once

#include "core/TCalibration.h"
#include "core/TLetterbox.h"
#include "eyedata/TRationalRate.h"

#include <QRectF>
#include <QSize>
#include <QString>

class QImage;

// The arithmetic of calibration mode, free of any window.
class TCalibrationRules
{
public:
    static TCalibration WholePicture(QSize player);
    // Undoes the control's scaling: `frame` is in control pixels, the control
    // shows the player picture as `letterbox` places it. Each value is rounded.
    static TCalibration FromControlRect(const QRectF& frame, const TLetterbox& letterbox);
    // The rectangle in picture coordinates, as the calibration frame holds it.
    static QRectF Rect(const TCalibration& calibration);

    // One arrow-key step of the offset (Qt::Key_Left/Up/Right/Down); false and
    // unchanged for any other key.
    static bool Move(TCalibration& calibration, int key);

    static QString OffsetText(const TCalibration& calibration);
    static QString SizeText(const TCalibration& calibration);
    // The offset at (10, 10) and the size at (10, 24), black on white.
    static void DrawTexts(const TCalibration& calibration, QImage& picture);

    // Sample and video frame shown for a moment while calibrating: the index is
    // clamped to the data, a video frame past the end is none (-1).
    static int SampleIndexAt(int currentTime, const TRationalRate& rate, int count, int edtLength);
    static int VideoFrameAt(int currentTime, int aviStart, const TRationalRate& videoRate, int frameCount);
};
