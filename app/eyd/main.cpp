// vistrel-eyd: looks into an EYEDAT recording without the player.
#include <cstdio>
#include <exception>
#include <string>
#include <vector>

#include "eyedata/EConvertError.h"
#include "eyedata/ErrorLine.h"
#include "eyedata/EyedatReader.h"
#include "eyedata/TEyedatContainer.h"
#include "eyedata/TFixationDetector.h"
#include "eyedata/TSampleCsvWriter.h"

namespace {

const char* const Usage = "Usage: vistrel-eyd info FILE\n"
                          "       vistrel-eyd csv FILE\n"
                          "       vistrel-eyd fixations FILE [--dispersion D] [--min-duration MS]\n"
                          "       vistrel-eyd --help\n"
                          "\n"
                          "info  prints the recording's header (version, date, time, system word, sample\n"
                          "      rate, declared items with their widths, segment counts and directory) and\n"
                          "      what the player reads from it: the number of samples, the sample rate,\n"
                          "      the sample period, the duration and the largest pupil diameter.\n"
                          "csv   writes the samples as read to standard output, one line each, under the\n"
                          "      header line index,time_ms,horz,vert,pupil (time_ms = index x period).\n"
                          "fixations\n"
                          "      writes the fixations to standard output, one line each, under the header\n"
                          "      line number,start_ms,end_ms,duration_ms,x,y,samples. A fixation is a run\n"
                          "      of samples with a pupil other than 0 whose box (width + height) stays within\n"
                          "      D units of the eye data (1..1000, default 25) for at least MS\n"
                          "      milliseconds (20..5000, default 100). A sample covers its period, so\n"
                          "      start_ms = first x period, end_ms = (last + 1) x period and\n"
                          "      duration_ms = end_ms - start_ms: 50 samples at 500 Hz last 100 ms. x and\n"
                          "      y are the mean position in the eye data's units; samples is the count.\n"
                          "\n"
                          "On failure the message goes to standard error and the exit status is 1.\n";

void PrintHeader(const std::string& fileName)
{
    TEyedatFile file;
    const int code = EyedatOpen(fileName, file);
    if (code != EYEDAT_OK) {
        EyedatClose(file);
        RaiseEyedatError(fileName, code, file.open_failure);
    }
    EyedatClose(file);

    std::printf("File:        %s\n", fileName.c_str());
    std::printf("Version:     %s\n", file.version);
    if (file.date_word[0])
        std::printf("Date:        %s %d, %d\n", file.date_word, file.date_day, file.date_year);
    else
        std::printf("Date:        (none)\n");
    // The fraction is kept as a number, so its leading zeros are gone: shown apart.
    std::printf("Time:        %02d:%02d:%02d, fraction %d\n", file.time_hours, file.time_minutes, file.time_seconds,
                file.time_fraction);
    std::printf("System:      %s\n", file.system_word);
    std::printf("Sample rate: %d Hz\n", file.sample_rate);
    std::printf("Items:       %d declared\n", file.item_count);
    for (int slot = 0; slot < EyedatSlotCount; ++slot) {
        const TEyedatSlot& s = file.slots[size_t(slot)];
        if (s.code != EyedatEmptySlot)
            std::printf("  slot %2d:   %s %s (%d bits)\n", slot + 1, EyedatItemName(s.code).c_str(),
                        EyedatTypeName(s.width).c_str(), s.width);
    }
    std::printf("Segments:    %d user, %d pseudo, %d minute\n", file.user_segments, file.pseudo_segments,
                file.minute_segments);
    std::printf("Directory:\n");
    for (int index = 0; index < EyedatDirectorySize; ++index) {
        const TEyedatSegment& entry = file.directory[size_t(index)];
        if (entry.kind != EYEDAT_KIND_SEGMENT && entry.kind != EYEDAT_KIND_SEGMENT_EXTRA) {
            std::printf("  entry %3d: kind %d%s\n", index, entry.kind,
                        entry.kind == EYEDAT_KIND_END ? ", end of the recording" : "");
            break;
        }
        std::printf("  entry %3d: kind %d, data offset %u, start sample %d", index, entry.kind, entry.data_offset,
                    entry.start_sample);
        if (entry.kind == EYEDAT_KIND_SEGMENT_EXTRA)
            std::printf(", extra %u", entry.extra);
        std::printf("\n");
    }
}

void PrintFigures(const TEyedatContainer& container)
{
    std::printf("Samples (Count):          %d\n", container.Count());
    std::printf("Rate (FPS):               %d samples/s\n", container.FPS());
    std::printf("Period (FrameRate):       %.3f ms\n", container.FrameRate());
    std::printf("Duration:                 %d ms\n", container.Duration());
    std::printf("Largest pupil (MaxPupil): %d\n", container.MaxPupil());
}

void Info(const std::string& fileName)
{
    PrintHeader(fileName);
    TEyedatContainer container;
    container.Open(fileName);
    PrintFigures(container);
}

void Csv(const std::string& fileName)
{
    TEyedatContainer container;
    container.Open(fileName);
    TSampleCsvWriter(stdout).Write(container);
}

struct TFixationLimits
{
    int Dispersion = TFixationDetector::DefaultDispersion;
    int MinDuration = TFixationDetector::DefaultMinDuration;
};

// The options after the file name; false when one is unknown or lacks its value.
bool ParseFixationLimits(const std::vector<std::string>& options, TFixationLimits& limits)
{
    for (size_t i = 0; i < options.size(); i += 2) {
        if (i + 1 >= options.size())
            return false;
        if (options[i] == "--dispersion")
            limits.Dispersion = StrToInt(options[i + 1]);
        else if (options[i] == "--min-duration")
            limits.MinDuration = StrToInt(options[i + 1]);
        else
            return false;
    }
    return true;
}

void Fixations(const std::string& fileName, const TFixationLimits& limits)
{
    TFixationDetector::CheckLimits(limits.Dispersion, limits.MinDuration);
    TEyedatContainer container;
    container.Open(fileName);
    std::printf("number,start_ms,end_ms,duration_ms,x,y,samples\n");
    for (const TFixation& f : TFixationDetector::Detect(container, limits.Dispersion, limits.MinDuration))
        std::printf("%d,%.3f,%.3f,%.3f,%.2f,%.2f,%d\n", f.Number, f.StartMs, f.EndMs, f.DurationMs, f.X, f.Y,
                    f.Samples);
}

} // namespace

int main(int argc, char** argv)
{
    const std::string command = argc > 1 ? argv[1] : "";
    if (argc == 2 && (command == "--help" || command == "-h")) {
        std::fputs(Usage, stdout);
        return 0;
    }
    const bool fixations = command == "fixations" && argc >= 3;
    if (!fixations && (argc != 3 || (command != "info" && command != "csv"))) {
        std::fputs(Usage, stderr);
        return 2;
    }
    try {
        TFixationLimits limits;
        if (fixations && !ParseFixationLimits({argv + 3, argv + argc}, limits)) {
            std::fputs(Usage, stderr);
            return 2;
        }
        if (fixations)
            Fixations(argv[2], limits);
        else if (command == "info")
            Info(argv[2]);
        else
            Csv(argv[2]);
    } catch (const std::exception& error) {
        std::fflush(stdout);
        std::fprintf(stderr, "%s\n", ErrorLine(error.what()).c_str());
        return 1;
    }
    if (std::fflush(stdout) != 0 || std::ferror(stdout)) {
        std::fprintf(stderr, "Error: Cannot write to standard output.\n");
        return 1;
    }
    return 0;
}
