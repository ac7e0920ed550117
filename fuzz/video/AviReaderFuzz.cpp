// Feeds arbitrary bytes as an AVI file to the reader: opening and fetching
// frames may fail with an error message, but never crash or hang.
#include "video/TAviReader.h"

extern "C" {
#include <libavutil/log.h>
}

#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <stdexcept>
#include <string>

namespace {
std::string InputPath()
{
    av_log_set_level(AV_LOG_QUIET);
    return (std::filesystem::temp_directory_path() / ("vistrel-avi-fuzz-" + std::to_string(getpid()) + ".avi"))
        .string();
}

bool WriteInput(const std::string& path, const uint8_t* data, size_t size)
{
    FILE* file = std::fopen(path.c_str(), "wb");
    if (!file)
        return false;
    const bool written = std::fwrite(data, 1, size, file) == size;
    return std::fclose(file) == 0 && written;
}

void FetchFrame(TAviReader& reader, int64_t frame)
{
    if (frame < 0)
        return;
    try {
        reader.GetFrame(uint32_t(frame));
    } catch (const std::runtime_error&) {
    }
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const std::string path = InputPath();
    if (!WriteInput(path, data, size))
        return 0;
    TAviReader reader;
    try {
        reader.Open(QString::fromStdString(path));
    } catch (const std::runtime_error&) {
    }
    const int64_t last = int64_t(reader.FrameCount()) - 1;
    // In order, a jump back, a jump ahead and past the end.
    for (int64_t frame : {int64_t(0), int64_t(1), int64_t(2), last / 2, int64_t(0), last, last + 1})
        FetchFrame(reader, frame);
    reader.Close();
    return 0;
}
