#pragma once
#include <optional>
#include <string>
#include <string_view>

// One line of a CSV file, cell by cell. Numbers are written the same way
// whatever the locale (a decimal point, never a comma); a missing value is an
// empty cell; text is quoted when it holds a comma, a quote or a line break,
// with a quote within it doubled.
class TCsvLine
{
public:
    TCsvLine& Text(std::string_view text);
    TCsvLine& Whole(long long value);
    TCsvLine& Fixed(double value, int decimals);
    TCsvLine& Fixed(const std::optional<double>& value, int decimals);

    // The cells and the line's end.
    std::string Line() const { return FLine + '\n'; }

private:
    void NextCell();

    std::string FLine;
    bool FFirst = true;
};
