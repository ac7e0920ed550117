#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// Read-only byte stream over a file or a block of memory, read through one
// buffer window so the header can seek freely and the data records stream fast.
class TEyedatStream
{
public:
    // Small enough to stay in the cache and to cost few page faults, large
    // enough that reading it is a small part of decoding it.
    static constexpr size_t DefaultBufferSize = size_t(1) << 16;

    explicit TEyedatStream(size_t bufferSize = DefaultBufferSize);
    ~TEyedatStream();
    TEyedatStream(const TEyedatStream&) = delete;
    TEyedatStream& operator=(const TEyedatStream&) = delete;

    // False when the file cannot be opened for reading (missing, no rights, a
    // folder); OpenFailure then says which.
    bool OpenFile(const std::string& fileName);
    const std::string& OpenFailure() const { return FOpenFailure; }
    void OpenBytes(std::vector<uint8_t> bytes);
    void Close();
    bool IsOpen() const { return FOpen; }

    // The file's size when it was opened, or the number of bytes in memory.
    uint64_t Size() const { return FSize; }
    uint64_t Position() const { return FWindowStart + uint64_t(FNext - FWindow.data()); }
    void Seek(uint64_t offset);

    // The next byte, or -1 at the end of the stream.
    int Get()
    {
        if (FNext < FEnd)
            return *FNext++;
        return Refill() ? *FNext++ : -1;
    }
    // False at the end of the stream, leaving `byte` unchanged.
    bool Next(uint8_t& byte)
    {
        if (FNext < FEnd) {
            byte = *FNext++;
            return true;
        }
        if (!Refill())
            return false;
        byte = *FNext++;
        return true;
    }
    // Steps back over the byte that Get or Next has just returned.
    void Unget() { Seek(Position() - 1); }
    // Reads up to `count` bytes; returns how many there were.
    size_t Read(uint8_t* target, size_t count);

    // The bytes of the window from the next one on, for readers that decode
    // in place; SetNext moves on within [Next(), End()].
    const uint8_t* NextInWindow() const { return FNext; }
    const uint8_t* EndOfWindow() const { return FEnd; }
    void SetNextInWindow(const uint8_t* next) { FNext = next; }

private:
    size_t WindowSize(uint64_t dataSize) const;
    bool Refill();
    size_t Fetch(uint64_t offset, uint8_t* target, size_t count);

    bool FOpen = false;
    int FFile = -1;
    std::string FOpenFailure;
    std::vector<uint8_t> FMemory;
    uint64_t FSize = 0;
    size_t FBufferSize;
    std::vector<uint8_t> FWindow;
    uint64_t FWindowStart = 0;
    const uint8_t* FNext = nullptr;
    const uint8_t* FEnd = nullptr;
};
