#pragma once

#include "core/TCalibration.h"
#include "core/TEnvironmentSettings.h"

#include <QColor>
#include <QPoint>
#include <QRgb>
#include <QSize>

#include <cstdint>
#include <vector>

class QImage;
class TAoiSet;
class TAviReader;
class TEyedatContainer;
struct TFixation;

// What one composition reads: the settings in force, the open recording's samples
// (already scaled), its calibration and its background.
struct TCompositionInput
{
    TEnvironmentSettings Settings;
    const TEyedatContainer* Eyedata = nullptr;
    TCalibration Calibration;
    // The still picture at its own size, when a picture background is chosen and loaded.
    const QImage* Picture = nullptr;
    // The scene video, when a video background is chosen and open.
    TAviReader* Video = nullptr;
    // The scan path's fixations, in the eye data's units; none: no scan path.
    const std::vector<TFixation>* Fixations = nullptr;
    // The areas of interest drawn over the trail, at each sample's time; none: no areas.
    const TAoiSet* Aois = nullptr;
    // The size the samples were scaled from into the calibration.
    QSize EyedatSize;

    // Where sample `index` is drawn, calibration offsets included.
    QPoint SamplePoint(int index) const;
    // The trail's colour as drawn.
    QRgb LineColour() const;
    // A setting's colour as drawn: whatever it names, fully opaque.
    static QColor Opaque(int32_t color);
};
