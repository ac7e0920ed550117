#include "eyedata/TQualityCsvWriter.h"

#include "eyedata/TCsvLine.h"
#include "eyedata/TDataQuality.h"

const char* const TQualityCsvWriter::Header =
    "recording,samples,duration_ms,valid_percent,loss_percent,blinks,blink_ms,"
    "longest_gap_ms,precision_rms,fixations,mean_fixation_ms\n";

void TQualityCsvWriter::WriteHeader()
{
    std::fputs(Header, FOut);
}

void TQualityCsvWriter::Write(const std::string& fileName, const TDataQuality& quality)
{
    TCsvLine()
        .Text(fileName)
        .Whole(quality.Samples)
        .Fixed(quality.DurationMs, 3)
        .Fixed(quality.ValidPercent, 2)
        .Fixed(quality.LossPercent, 2)
        .Whole(quality.Blinks)
        .Fixed(quality.BlinkMs, 3)
        .Fixed(quality.LongestGapMs, 3)
        .Fixed(quality.PrecisionRms, 3)
        .Whole(quality.Fixations)
        .Fixed(quality.MeanFixationMs, 3)
        .WriteTo(FOut);
}
