#pragma once

#include <cstdint>

// Items (eye samples or video frames) at Numerator / Denominator per second,
// the first at 0 ms, and the one mapping between them and the player's whole
// milliseconds. Whole-number arithmetic throughout: a period such as 1000/60 ms
// in floating point puts sample 120 of a 60 Hz recording a hair after 2000 ms,
// and then the views disagree on which sample a moment shows.
class TRationalRate
{
public:
    // No rate: every time shows item 0 and every item starts at 0.
    TRationalRate() = default;
    // Items per second as `numerator` / `denominator` (an AVI header's rate and
    // scale); a rate that is not positive counts as none.
    explicit TRationalRate(int64_t numerator, int64_t denominator = 1);

    bool Valid() const { return FNumerator > 0; }
    int64_t Numerator() const { return FNumerator; }
    int64_t Denominator() const { return FDenominator; }
    double PerSecond() const;
    // Milliseconds per item; 0 without a rate.
    double Period() const;

    // The item shown at `time` ms: the quotient truncated toward zero, so the
    // first moments before 0 still show item 0.
    int IndexAt(int64_t time) const;
    // The first whole millisecond (from 0 on) at which item `index` >= 0 shows.
    int64_t StartTime(int64_t index) const;
    // Where item `index` starts, in milliseconds as a real number: exact when
    // that is a whole number, so tables and the player name the same moment.
    double StartMs(int64_t index) const;
    // The first item that starts at or after `time` ms, a real time.
    int64_t FirstFrom(double time) const;

    bool operator==(const TRationalRate&) const = default;

private:
    int64_t FNumerator = 0;
    int64_t FDenominator = 1;
};
