/*
 * Describes every setting once, as a row of a constant table built by one small helper per kind,
 * and routes all reads and writes through each row's member pointer. The constructor applies each
 * row's default through Set, so defaults are clamped the way edits are. Fields() hands out the
 * table in row order, and FieldOf() finds the row of a number or colour by its member pointer.
 */
#include "core/TEnvironmentSettings.h"

#include "eyedata/TFixationDetector.h"

#include <algorithm>
#include <array>

namespace {
using TField = TEnvironmentSettings::TField;
using S = TEnvironmentSettings;

// Colours have no range: Min and Max stay 0, and Set stores a colour without clamping.
constexpr TField color(int S::*value, int def, const char* label, const char* control,
                       TField::TSection section = TField::Environment)
{
    return {TField::Color, section, value, nullptr, def, 0, 0, label, control};
}
constexpr TField slider(int S::*value, int def, int min, int max, const char* label, const char* control,
                        const char* shown, const char* shownBy)
{
    return {TField::Slider, TField::Environment, value, nullptr, def, min, max, label, control, shown, shownBy};
}
constexpr TField number(TField::TSection section, int S::*value, int def, int min, int max, const char* label,
                        const char* control, const char* unit)
{
    return {TField::Number, section, value, nullptr, def, min, max, label, control, unit};
}
// A flag's default is kept as 0 or 1 and its range as 0..1, so Get and Set can treat it like a
// number.
constexpr TField flag(bool S::*checked, bool def, const char* label, const char* control)
{
    return {TField::Flag, TField::Environment, nullptr, checked, int(def), 0, 1, label, control};
}

// std::array deduces its element type and count from these rows; the order of the rows is the
// order of the dialog's rows.
constexpr std::array FieldTable{
    color(&S::BackgroundColor, 0xFFFFFF, "Image background", "JvCCBBackgroundColor"),
    color(&S::LineColor, 0x000000, "Eyedat line color", "JvCCBLineColor"),
    slider(&S::LineWidth, 1, 1, 10, "Eyedat line width", "TBLineWidth", "%1 pixel(s)", "LPixels1"),
    slider(&S::DrawLength, 2, 1, 100, "Eyedat draw length", "TBDrawLength", "%1 second(s)", "LSeconds"),
    flag(&S::DrawAll, false, "Eyedat draw all", "CBDrawAll"),
    color(&S::PupilColor, 0x0000FF, "Eyedat pupil color", "JvCCBPupilColor"),
    color(&S::PupilBackground, 0x000000, "Eyedat pupil background", "JvCCBPupilBackground"),
    color(&S::CurrentPointColor, 0x0000FF, "Eyedat current point color", "JvCCBCurrentPointColor"),
    slider(&S::CurrentPointSize, 5, 1, 10, "Eyedat current point size", "TBCurrentPointSize", "%1 pixel(s)",
           "LPixels2"),
    flag(&S::StrechBitmap, true, "Strech background image", "CBStrechBitmap"),
    number(TField::Environment, &S::FrameRate, 30, 1, 60, "Frame rate", "JvIEdFrameRate", "frames per second"),
    number(TField::Fixations, &S::FixationDispersion, TFixationDetector::DefaultDispersion,
           TFixationDetector::MinDispersion, TFixationDetector::MaxDispersion, "Fixation dispersion", "JvIEdDispersion",
           "eye data units"),
    number(TField::Fixations, &S::FixationMinDuration, TFixationDetector::DefaultMinDuration,
           TFixationDetector::MinMinDuration, TFixationDetector::MaxMinDuration, "Fixation minimum", "JvIEdMinDuration",
           "ms"),
    // Yellow: apart from the red point and the black trail, and seen on most scenes.
    color(&S::ScanPathColor, 0x00FFFF, "Scan path color", "JvCCBScanPathColor", TField::Fixations),
};
} // namespace

TEnvironmentSettings::TEnvironmentSettings()
{
    // The members have no initialisers of their own and each gets its value only from its row
    // here, so a new member needs a row.
    for (const TField& field : FieldTable)
        field.Set(*this, field.Default);
}

std::span<const TField> TEnvironmentSettings::Fields()
{
    return FieldTable;
}

const TField& TEnvironmentSettings::FieldOf(int TEnvironmentSettings::*value)
{
    // The value must have a row. Flags are held in Checked rather than Value, so a flag's row
    // cannot be found here.
    return *std::find_if(FieldTable.begin(), FieldTable.end(), [value](const TField& f) { return f.Value == value; });
}

int TField::Get(const TEnvironmentSettings& settings) const
{
    return Kind == Flag ? int(settings.*Checked) : settings.*Value;
}

void TField::Set(TEnvironmentSettings& settings, int value) const
{
    switch (Kind) {
    case Color: settings.*Value = value; break;
    case Slider:
    // Example: a LineWidth of 15 is stored as 10, and a LineWidth of 0 as 1.
    case Number: settings.*Value = std::clamp(value, Min, Max); break;
    // Any nonzero value checks a flag.
    case Flag: settings.*Checked = value != 0; break;
    }
}
