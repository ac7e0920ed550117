#pragma once
#include <cstdio>
#include <vector>

struct TFixation;

// Writes the fixations of a recording, one line each under the header line.
// A failed write shows in the stream's error flag.
class TFixationCsvWriter
{
public:
    static const char* const Header;

    explicit TFixationCsvWriter(std::FILE* out) : FOut(out) {}
    void Write(const std::vector<TFixation>& fixations);

private:
    std::FILE* FOut;
};
