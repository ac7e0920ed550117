#include "core/TEnvironmentSettings.h"

#include <algorithm>

namespace {
using TField = TEnvironmentSettings::TField;
using S = TEnvironmentSettings;

constexpr TField color(int S::*value)
{
    return {TField::Color, value, nullptr};
}
constexpr TField number(int S::*value, int min, int max)
{
    return {TField::Number, value, nullptr, min, max};
}
constexpr TField flag(bool S::*checked)
{
    return {TField::Flag, nullptr, checked};
}

constexpr std::array<TField, S::FieldCount> FieldTable{
    color(&S::BackgroundColor),
    color(&S::LineColor),
    number(&S::LineWidth, 1, 10),
    number(&S::DrawLength, 1, 100),
    flag(&S::DrawAll),
    color(&S::PupilColor),
    color(&S::PupilBackground),
    color(&S::CurrentPointColor),
    number(&S::CurrentPointSize, 1, 10),
    flag(&S::StrechBitmap),
    number(&S::FrameRate, 1, 60),
};
} // namespace

const std::array<TField, S::FieldCount>& TEnvironmentSettings::Fields()
{
    return FieldTable;
}

const TField& TEnvironmentSettings::FieldOf(int TEnvironmentSettings::*value)
{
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
    case Number: settings.*Value = std::clamp(value, Min, Max); break;
    case Flag: settings.*Checked = value != 0; break;
    }
}
