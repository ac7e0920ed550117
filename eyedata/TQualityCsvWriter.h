#pragma once
#include <cstdio>
#include <string>

struct TDataQuality;

// Writes the data quality of recordings, one line each under one header line,
// the recording's file name first. A failed write shows in the stream's error flag.
class TQualityCsvWriter
{
public:
    static const char* const Header;

    explicit TQualityCsvWriter(std::FILE* out) : FOut(out) {}
    void WriteHeader();
    void Write(const std::string& fileName, const TDataQuality& quality);

private:
    std::FILE* FOut;
};
