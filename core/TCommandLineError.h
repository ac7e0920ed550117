#pragma once

#include <stdexcept>

// A command line of the wrong form: an unknown option, a value missing or one
// too many, an option given twice. A value that is wrong is a plain
// std::runtime_error, so a command can tell the two apart.
class TCommandLineError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};
