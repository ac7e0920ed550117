#pragma once
#include <cstdint>

// One eye sample.
struct TDataItem
{
    int16_t vert_eye_pos = 0;
    int16_t horz_eye_pos = 0;
    int8_t pupil_diameter = 0;

    bool operator==(const TDataItem&) const = default;
};

// The square of the distance between two samples' positions, in whole units.
inline int64_t SquaredDistance(const TDataItem& from, const TDataItem& to)
{
    const int64_t dx = int64_t(to.horz_eye_pos) - from.horz_eye_pos;
    const int64_t dy = int64_t(to.vert_eye_pos) - from.vert_eye_pos;
    return dx * dx + dy * dy;
}
