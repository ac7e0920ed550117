// Feeds arbitrary bytes as an AVI file to the reader, from memory and on one
// decoding thread: opening and fetching frames may fail with an error message,
// but never crash or hang.
#include "video/TAviReader.h"

extern "C" {
#include <libavutil/log.h>
}

#include <algorithm>
#include <cstdint>
#include <stdexcept>

namespace {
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
    static const bool quiet = (av_log_set_level(AV_LOG_QUIET), true);
    (void)quiet;
    // One reader for every input, as the player keeps one for every file it
    // opens: reopening must leave nothing of the file before. It keeps what
    // playback keeps but decodes nothing ahead, so that each input runs the
    // same way every time.
    static TAviReader reader;
    reader.SetCacheWindow({TFrameCache::DefaultWindow.Behind, 0});
    try {
        reader.OpenBytes(QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size)),
                         QStringLiteral("input.avi"), 1);
    } catch (const std::runtime_error&) {
        return 0;
    }
    // Frame numbers so large they would only cost time are left out.
    const int64_t last = std::min<int64_t>(int64_t(reader.FrameCount()) - 1, 100);
    // In order, a jump back, a jump ahead, one step back and past the end.
    for (int64_t frame :
         {int64_t(0), int64_t(1), int64_t(2), last / 2, int64_t(0), last, last / 2 + 1, last / 2, last + 1})
        FetchFrame(reader, frame);
    reader.Close();
    return 0;
}
