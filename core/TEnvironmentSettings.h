#pragma once

#include <array>
#include <cstdint>

#include "eyedata/TFixationDetector.h"

// The eleven drawing and export settings and the fixation limits, as one value
// that the Environment Options dialog edits, the settings file stores and the composition reads
// without a window. The member initializers are the defaults.
struct TEnvironmentSettings
{
    // Colours are in the platform encoding: red in the low byte, then green, then
    // blue; a negative value names a system colour.
    int32_t BackgroundColor = 0xFFFFFF;
    int32_t LineColor = 0x000000;
    int LineWidth = 1;
    int DrawLength = 2;
    bool DrawAll = false;
    int32_t PupilColor = 0x0000FF;
    int32_t PupilBackground = 0x000000;
    int32_t CurrentPointColor = 0x0000FF;
    int CurrentPointSize = 5;
    bool StrechBitmap = true;
    int FrameRate = 30;
    // The fixation detector's limits: units of the eye data, milliseconds.
    int FixationDispersion = TFixationDetector::DefaultDispersion;
    int FixationMinDuration = TFixationDetector::DefaultMinDuration;

    // How one setting is stored and edited.
    struct TField
    {
        enum TKind {
            Color,
            Number, // kept within Min..Max
            Flag,   // "T" or "F" in the settings file
        };
        TKind Kind;
        int TEnvironmentSettings::*Value = nullptr;    // Color and Number
        bool TEnvironmentSettings::*Checked = nullptr; // Flag
        int Min = 0;
        int Max = 0;

        // A flag reads as 0 or 1.
        int Get(const TEnvironmentSettings& settings) const;
        // Numbers are raised to Min and lowered to Max, as the dialog's controls do.
        void Set(TEnvironmentSettings& settings, int value) const;
    };
    static constexpr int FieldCount = 11;
    // Every setting, in the order of the settings file's lines.
    static const std::array<TField, FieldCount>& Fields();
    // The fixation limits, in the order of their own section of the settings file.
    static constexpr int FixationFieldCount = 2;
    static const std::array<TField, FixationFieldCount>& FixationFields();
    // The field of a number or colour, from either list.
    static const TField& FieldOf(int TEnvironmentSettings::*value);

    bool operator==(const TEnvironmentSettings&) const = default;
};
