/*
 * Turns one sample into its drawn point, calibration offsets added, and makes any setting's colour
 * fully opaque, whatever alpha its conversion gives.
 */
#include "core/TCompositionInput.h"

#include "core/TColorValue.h"
#include "eyedata/TEyedatContainer.h"

QPoint TCompositionInput::SamplePoint(int index) const
{
    // Callers pass an index within EDTData.
    const TDataItem& sample = Eyedata->EDTData[size_t(index)];
    return QPoint(sample.horz_eye_pos + Calibration.XOffset, sample.vert_eye_pos + Calibration.YOffset);
}

QRgb TCompositionInput::LineColour() const
{
    return Opaque(Settings.LineColor).rgb();
}

QColor TCompositionInput::Opaque(int32_t color)
{
    QColor c = TColorValue::ToQColor(color);
    c.setAlpha(255);
    return c;
}
