#include "eyedata/TRationalRate.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <numeric>

namespace {

using TWide = __int128;

int64_t Clamped(TWide value)
{
    return int64_t(std::clamp<TWide>(value, INT64_MIN, INT64_MAX));
}

// Toward positive infinity, for a positive divisor.
TWide CeilDiv(TWide dividend, TWide divisor)
{
    const TWide quotient = dividend / divisor;
    return quotient + (dividend % divisor > 0 ? 1 : 0);
}

} // namespace

TRationalRate::TRationalRate(int64_t numerator, int64_t denominator)
{
    if (numerator <= 0 || denominator <= 0)
        return;
    const int64_t common = std::gcd(numerator, denominator);
    FNumerator = numerator / common;
    FDenominator = denominator / common;
}

double TRationalRate::PerSecond() const
{
    return double(FNumerator) / double(FDenominator);
}

double TRationalRate::Period() const
{
    return Valid() ? 1000.0 * double(FDenominator) / double(FNumerator) : 0.0;
}

int TRationalRate::IndexAt(int64_t time) const
{
    if (!Valid())
        return 0;
    const TWide index = TWide(time) * FNumerator / (TWide(1000) * FDenominator);
    return int(std::clamp<TWide>(index, INT_MIN, INT_MAX));
}

int64_t TRationalRate::StartTime(int64_t index) const
{
    if (!Valid() || index <= 0)
        return 0;
    return Clamped(CeilDiv(TWide(index) * 1000 * FDenominator, FNumerator));
}

double TRationalRate::StartMs(int64_t index) const
{
    if (!Valid())
        return 0.0;
    // One correctly rounded division of two exact numbers (below 2^53).
    return double(index) * 1000.0 * double(FDenominator) / double(FNumerator);
}

int64_t TRationalRate::FirstFrom(double time) const
{
    if (!Valid() || !(time > 0))
        return 0;
    constexpr double ExactWhole = 9007199254740992.0; // 2^53
    if (time < ExactWhole && time == std::floor(time))
        return Clamped(CeilDiv(TWide(int64_t(time)) * FNumerator, TWide(1000) * FDenominator));
    // A time between whole milliseconds comes from a real-number sum; one a hair
    // past an item's start still belongs to that item.
    const double first = std::ceil(time * PerSecond() / 1000.0 - 1e-9);
    return first >= 9.0e18 ? INT64_MAX : int64_t(first);
}
