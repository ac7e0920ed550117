#pragma once

#include <cstdint>
#include <span>

// The eleven drawing and export settings, the fixation limits and the scan path's colour, as one value
// that the Environment Options dialog edits, the settings file stores and the
// composition reads without a window. Every member is declared once more, as a
// row of Fields(): its default, range, label and control, and its line in the
// settings file. The dialog's rows and the file's lines are made from there.
struct TEnvironmentSettings
{
    // Colours are in the platform encoding: red in the low byte, then green, then
    // blue; a negative value names a system colour.
    int32_t BackgroundColor;
    int32_t LineColor;
    int LineWidth;  // pixels
    int DrawLength; // seconds
    bool DrawAll;
    int32_t PupilColor;
    int32_t PupilBackground;
    int32_t CurrentPointColor;
    int CurrentPointSize; // pixels
    bool StrechBitmap;
    int FrameRate; // of exported videos
    // The fixation detector's limits: units of the eye data, milliseconds.
    int FixationDispersion;
    int FixationMinDuration;
    // The scan path's circles, lines and numbers, apart from the gaze's colours.
    int32_t ScanPathColor;

    // Every setting at its default.
    TEnvironmentSettings();

    // One setting: how it is stored, edited and shown.
    struct TField
    {
        enum TKind {
            Color,  // a colour box
            Slider, // a number within Min..Max, its value shown under the slider
            Number, // a number within Min..Max, in a box with its unit beside it
            Flag,   // a check box; "T" or "F" in the settings file
        };
        // The section of the settings file that holds it.
        enum TSection {
            Environment,
            Fixations,
        };
        TKind Kind;
        TSection Section;
        int TEnvironmentSettings::*Value = nullptr;    // Color, Slider and Number
        bool TEnvironmentSettings::*Checked = nullptr; // Flag
        int Default = 0;                               // a flag's is 0 or 1
        int Min = 0;
        int Max = 0;
        const char* Label = "";   // the dialog's caption of its row
        const char* Control = ""; // the name of its control
        // A slider's value as its label shows it ("%1 pixel(s)"), or the unit
        // beside a number's box.
        const char* Unit = "";
        const char* UnitLabel = ""; // the name of a slider's label

        // A flag reads as 0 or 1.
        int Get(const TEnvironmentSettings& settings) const;
        // Numbers are raised to Min and lowered to Max, as the dialog's controls do.
        void Set(TEnvironmentSettings& settings, int value) const;
    };
    // Every setting, in the order of the dialog's rows; within a section, in
    // the order of the settings file's lines.
    static std::span<const TField> Fields();
    // The field of a number or colour.
    static const TField& FieldOf(int TEnvironmentSettings::*value);

    bool operator==(const TEnvironmentSettings&) const = default;
};
