#pragma once
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>

// One line of a CSV file, cell by cell. Numbers are written the same way
// whatever the locale (a decimal point, never a comma); a missing value is an
// empty cell; text is quoted when it holds a comma, a quote or a line break,
// with a quote within it doubled. A writer of many lines reuses one, so a line
// costs no allocation.
class TCsvLine
{
public:
    // Starts the next line.
    TCsvLine& Clear();
    TCsvLine& Text(std::string_view text);
    TCsvLine& Whole(long long value);
    TCsvLine& Fixed(double value, int decimals);
    TCsvLine& Fixed(const std::optional<double>& value, int decimals);

    // Ends the line and writes it to `out`; a failed write shows in its error flag.
    void WriteTo(std::FILE* out);
    // Ends the line and appends it to `text`.
    void AppendTo(std::string& text);

private:
    void NextCell();
    void Append(const char* first, const char* last) { FLine.append(first, last); }

    std::string FLine;
    bool FFirst = true;
};
