// Usage: bench_eyedata_csv_baseline FILE
//
// What `vistrel-eyd csv FILE` is measured against: the same lines, read through
// the same container, written with std::to_chars into one large buffer that
// goes out with fwrite in big blocks.
#include <charconv>
#include <cstdio>
#include <exception>
#include <vector>

#include "eyedata/TEyedatContainer.h"

namespace {

// Lines collect in this 1 MiB buffer and reach stdout in large fwrite blocks rather than one write
// per line.
constexpr size_t BufferSize = size_t(1) << 20;
// The room kept free before each line is formatted, because the to_chars results are not checked
// for running out of space.
constexpr size_t LongestLine = 64;

int WriteCsv(const char* fileName)
{
    TEyedatContainer container;
    container.Open(fileName);
    std::vector<char> buffer(BufferSize);
    char* const end = buffer.data() + buffer.size();
    // The header goes straight to stdout ahead of any buffered line; sizeof minus one leaves out
    // the terminating null.
    const char header[] = "index,time_ms,horz,vert,pupil\n";
    std::fwrite(header, 1, sizeof header - 1, stdout);
    char* out = buffer.data();
    for (int index = 0; index < container.Count(); ++index) {
        const TDataItem& item = container.EDTOrigData[size_t(index)];
        out = std::to_chars(out, end, index).ptr;
        *out++ = ',';
        // For example, index 2 with a FrameRate() of 2.0 prints 4.000, always with exactly three
        // decimals.
        out = std::to_chars(out, end, index * container.FrameRate(), std::chars_format::fixed, 3).ptr;
        *out++ = ',';
        out = std::to_chars(out, end, int(item.horz_eye_pos)).ptr;
        *out++ = ',';
        out = std::to_chars(out, end, int(item.vert_eye_pos)).ptr;
        *out++ = ',';
        out = std::to_chars(out, end, int(item.pupil_diameter)).ptr;
        *out++ = '\n';
        // Flushing once under LongestLine bytes remain leaves the next line room, then restarts at
        // the buffer's front.
        if (size_t(end - out) < LongestLine) {
            std::fwrite(buffer.data(), 1, size_t(out - buffer.data()), stdout);
            out = buffer.data();
        }
    }
    std::fwrite(buffer.data(), 1, size_t(out - buffer.data()), stdout);
    // A failed flush turns into exit status 1.
    return std::fflush(stdout) == 0 ? 0 : 1;
}

} // namespace

int main(int argc, char** argv)
{
    // Exit status 2 marks wrong usage, kept apart from the 1 of a failed run.
    if (argc != 2) {
        std::fputs("Usage: bench_eyedata_csv_baseline FILE\n", stderr);
        return 2;
    }
    try {
        return WriteCsv(argv[1]);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "%s\n", error.what());
        return 1;
    }
}
