#include "eyedata/TCsvLine.h"

#include <charconv>

TCsvLine& TCsvLine::Text(std::string_view text)
{
    NextCell();
    if (text.find_first_of(",\"\r\n") == std::string_view::npos) {
        FLine += text;
        return *this;
    }
    FLine += '"';
    for (const char c : text) {
        if (c == '"')
            FLine += '"';
        FLine += c;
    }
    FLine += '"';
    return *this;
}

TCsvLine& TCsvLine::Whole(long long value)
{
    NextCell();
    FLine += std::to_string(value);
    return *this;
}

TCsvLine& TCsvLine::Fixed(double value, int decimals)
{
    NextCell();
    char text[400]; // room for the largest double in full and its decimals
    FLine.append(text, std::to_chars(text, text + sizeof text, value, std::chars_format::fixed, decimals).ptr);
    return *this;
}

TCsvLine& TCsvLine::Fixed(const std::optional<double>& value, int decimals)
{
    if (value)
        return Fixed(*value, decimals);
    NextCell();
    return *this;
}

void TCsvLine::NextCell()
{
    if (!FFirst)
        FLine += ',';
    FFirst = false;
}
