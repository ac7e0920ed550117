#pragma once
#include <cstdio>
#include <vector>

#include "eyedata/TDataItem.h"

class TEyedatContainer;

// Writes the samples of a recording as read, one line each under the header
// line "index,time_ms,horz,vert,pupil"; time_ms is the index times the sample
// period with three decimals, as printf's "%.3f" gives it. The lines are
// formatted into one buffer that goes out in large blocks, so an hour of
// samples takes little more than formatting its numbers. A failed write shows
// in the stream's error flag.
class TSampleCsvWriter
{
public:
    explicit TSampleCsvWriter(std::FILE* out);
    void Write(const TEyedatContainer& container);

private:
    void PutLine(int index, double time, const TDataItem& item);
    void Flush();

    std::FILE* FOut;
    std::vector<char> FBuffer;
    char* FNext;
};
