#pragma once
#include <cstdio>
#include <vector>

struct TGazeEvent;

// Writes the events of a recording, one line each under the header line; the
// columns an event has no value for are empty. A failed write shows in the
// stream's error flag.
class TEventCsvWriter
{
public:
    static const char* const Header;

    explicit TEventCsvWriter(std::FILE* out) : FOut(out) {}
    void Write(const std::vector<TGazeEvent>& events);

private:
    std::FILE* FOut;
};
