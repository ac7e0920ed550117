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

constexpr std::array<TField, S::FixationFieldCount> FixationFieldTable{
    number(&S::FixationDispersion, TFixationDetector::MinDispersion, TFixationDetector::MaxDispersion),
    number(&S::FixationMinDuration, TFixationDetector::MinMinDuration, TFixationDetector::MaxMinDuration),
};

template <size_t N> const TField* FindField(const std::array<TField, N>& table, int S::*value)
{
    const auto found = std::find_if(table.begin(), table.end(), [value](const TField& f) { return f.Value == value; });
    return found == table.end() ? nullptr : &*found;
}
} // namespace

const std::array<TField, S::FieldCount>& TEnvironmentSettings::Fields()
{
    return FieldTable;
}

const std::array<TField, S::FixationFieldCount>& TEnvironmentSettings::FixationFields()
{
    return FixationFieldTable;
}

const TField& TEnvironmentSettings::FieldOf(int TEnvironmentSettings::*value)
{
    const TField* field = FindField(FieldTable, value);
    return field ? *field : *FindField(FixationFieldTable, value);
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
