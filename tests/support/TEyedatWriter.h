#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

// Writes EYEDAT recordings for tests, benchmarks and the demo data. It knows
// the format on its own (it shares no code with the reader), and every header
// field is plain text that a test may replace to make a malformed file.
class TEyedatWriter
{
public:
    static constexpr int ItemCount = 18;

    struct TRecord
    {
        uint8_t status = 0;
        uint8_t gap = 0;
        uint32_t external = 0;
        uint32_t mark = 0;
        std::array<uint32_t, ItemCount> values{}; // indexed by item code
    };

    struct TEntry
    {
        uint8_t kind = 254;
        uint32_t startSample = 0;
        uint32_t extra = 0;
    };

    // Header fields, each written at its own offset.
    std::string Identification = "EYEDAT 1.10 December 15, 2026";
    std::string Time = "12:34:56.78";
    std::string SystemAndRate = "ETS 60 Hz";
    std::string UserSegments = "1 USER SEGMENTS";
    std::string PseudoSegments = "0 PSEUDO SEGMENTS";
    std::string MinuteSegments = "0 MINUTE SEGMENTS";
    // Replaces the item field built from the declared slots when not empty.
    std::string ItemField;
    // What fills the bytes between fields.
    char Filler = ' ';

    std::vector<TEntry> Directory;
    bool EndMarker = true;
    std::vector<TRecord> Records;

    // "210 W1 W2 <date>" in place of "EYEDAT <version> <date>".
    void UseLegacyHeader(const std::string& date = "December 15, 2026");
    void SetRate(int samplesPerSecond, const std::string& system = "ETS");
    // Adds a slot; the type word's width decides how values are written.
    void Declare(const std::string& name, const std::string& type);

    // Horizontal and vertical position as EVMWORD, pupil as BYTE.
    static TEyedatWriter ThreeItems(int samplesPerSecond);
    // Three items at 60 per second, `samples` of them, the gaze walking to and fro.
    static TEyedatWriter Walk(int samples);
    // Appends one segment (its directory entry and records) with these samples
    // (horizontal, vertical, pupil).
    void AddSegment(const std::vector<std::array<uint32_t, 3>>& samples, uint32_t startSample = 0);

    static int ItemCode(const std::string& name);
    static int TypeWidth(const std::string& type);

    std::vector<uint8_t> Bytes() const;
    void Save(const std::string& path) const;

private:
    std::string BuildItemField() const;
    std::vector<uint8_t> EncodeRecords() const;

    std::vector<std::pair<std::string, std::string>> FSlots;
};
