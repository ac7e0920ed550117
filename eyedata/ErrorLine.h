#pragma once

#include <string>
#include <string_view>

// A failure's message without the "Error: " that some messages of the
// recording reader start with themselves, so it can go inside another line.
inline std::string_view WithoutErrorPrefix(std::string_view message)
{
    constexpr std::string_view prefix = "Error: ";
    return message.substr(0, prefix.size()) == prefix ? message.substr(prefix.size()) : message;
}

// The line a command shows for a failure, "Error: " and the message, the
// prefix never twice. Header only, so every program and library can show it alike.
inline std::string ErrorLine(std::string_view message)
{
    return "Error: " + std::string(WithoutErrorPrefix(message));
}
