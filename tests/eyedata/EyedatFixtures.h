#pragma once
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

// A fresh folder under the system's temporary folder, removed with the object.
class TTempDir
{
public:
    TTempDir();
    ~TTempDir();
    std::string File(const std::string& name) const { return (FPath / name).string(); }
    void Write(const std::string& name, const std::vector<uint8_t>& bytes) const;

private:
    std::filesystem::path FPath;
};

// A header typed out by hand, with zero bytes between the fields, followed by
// one kind 254 entry, the end marker and the data bytes given.
std::vector<uint8_t> HandMadeRecording(const std::vector<uint8_t>& data,
                                       const std::string& items = "HORZ_EYE_POS EVMWORD\nVERT_EYE_POS EVMWORD\n"
                                                                  "PUPIL_DIAMETER BYTE");

struct TEyedatFile;
struct TEyedatRecord;

// Everything one reading gave: the open's code, the records read with 0, and
// the code and record of the call that ended it.
struct TReading
{
    int openCode = 0;
    std::vector<TEyedatRecord> records;
    int endCode = 0;
    std::vector<TEyedatRecord> last; // the record that came with endCode
};

// Reads `bytes` from a file on disk, or from memory through a window of
// `window` bytes when it is not 0. Gives up after `limit` records.
TReading ReadRecording(const std::vector<uint8_t>& bytes, size_t window = 0, size_t limit = 100000);

// Every field of a record, for comparing whole records.
std::vector<int64_t> Fields(const TEyedatRecord& record);

// The format's worked example record, then a record that ends the recording
// (status 0x20, horizontal 1, vertical 2, pupil 3).
extern const std::vector<uint8_t> WorkedExampleData;

// What `write` writes to a stream, as text.
std::string WrittenText(const std::function<void(std::FILE*)>& write);
