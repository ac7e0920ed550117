/*
 * Runs a writer that needs a C stream against an in-memory stream and returns what it wrote as
 * bytes. Stream errors and a failure to close are reported together as running out of memory.
 */
#include "core/TStreamText.h"

#include <cstdlib>
#include <new>
#include <stdexcept>

QByteArray TStreamText::Of(const std::function<void(std::FILE* out)>& write)
{
    char* buffer = nullptr;
    size_t size = 0;
    std::FILE* stream = open_memstream(&buffer, &size);
    if (!stream)
        throw std::bad_alloc();
    bool failed = false;
    try {
        write(stream);
        failed = std::ferror(stream) != 0;
    } catch (...) {
        std::fclose(stream);
        std::free(buffer);
        throw;
    }
    // The buffer and its size are final only once the stream is closed.
    failed = std::fclose(stream) != 0 || failed;
    // The bytes are copied out before the buffer is freed.
    const QByteArray text = failed ? QByteArray() : QByteArray(buffer, qsizetype(size));
    std::free(buffer);
    if (failed)
        throw std::runtime_error("Out of memory while writing a table.");
    return text;
}
