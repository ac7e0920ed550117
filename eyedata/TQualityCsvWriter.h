#pragma once
#include <cstdio>
#include <string>

class TCsvLine;
struct TDataQuality;

// Writes the data quality of recordings, one line each under one header line,
// the recording's file name first. A failed write shows in the stream's error flag.
class TQualityCsvWriter
{
public:
    static const char* const Header;
    // The quality's own columns, after the recording's: "samples,...,mean_fixation_ms".
    static const char* const Columns;

    explicit TQualityCsvWriter(std::FILE* out) : FOut(out) {}
    void WriteHeader();
    void Write(const std::string& fileName, const TDataQuality& quality);

    // Appends the cells of `Columns` to a line of a larger table.
    static void AddCells(TCsvLine& line, const TDataQuality& quality);

private:
    std::FILE* FOut;
};
