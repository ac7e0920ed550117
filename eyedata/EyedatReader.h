#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "eyedata/TDataItem.h"
#include "eyedata/TEyedatStream.h"

// Reads EYEDAT recordings: the text header, the segment directory and the
// bit-packed data records, one record at a time. Problems are negative codes;
// RaiseEyedatError turns a code into the exception the user sees.

constexpr int EYEDAT_OK = 0;
constexpr int EYEDAT_SEGMENT_OPEN = -12;
constexpr int EYEDAT_NO_SEGMENT = -13;
constexpr int EYEDAT_CANNOT_OPEN = -14;
// Also returned when the data stream ends before the record that ends the
// recording, and when the walk through the directory runs past its last entry.
constexpr int EYEDAT_READ_ERROR = -15;
constexpr int EYEDAT_BAD_DATE = -16;
constexpr int EYEDAT_END_OF_DATA = -21;

constexpr int EyedatItemCount = 18;
constexpr int EyedatSlotCount = 20;
constexpr int EyedatDirectorySize = 169;
constexpr uint8_t EyedatEmptySlot = 255;

constexpr uint8_t EYEDAT_KIND_SEGMENT = 254;
constexpr uint8_t EYEDAT_KIND_SEGMENT_EXTRA = 255;
constexpr uint8_t EYEDAT_KIND_END = 253;

// Item codes whose values do not sit in the item part of a record.
constexpr int EYEDAT_EXTERNAL_DATA = 5;
constexpr int EYEDAT_MARK_FLAGS = 6;

// The item name of a code 0..17, and the type word of a width (8, 10, 16, 32);
// an empty string for anything else.
std::string EyedatItemName(int code);
std::string EyedatTypeName(int width);

struct TEyedatSegment
{
    uint8_t kind = 0;
    uint32_t data_offset = 0;
    int32_t start_sample = 0;
    uint32_t extra = 0;
};

struct TEyedatSlot
{
    uint8_t code = 0;
    uint8_t width = 0;
};

struct TEyedatRecord
{
    int32_t sample_number = 0;
    bool end_of_data = false;
    bool segment_start = false;
    bool segment_end = false;
    uint8_t gap_count = 0;
    bool has_external_data = false;
    uint32_t external_data = 0;
    uint32_t mark_flags = 0;
    uint32_t scene_number = 0;
    uint32_t pog_magnitude = 0;
    uint32_t horz_eye_pos = 0;
    uint32_t vert_eye_pos = 0;
    uint32_t heye_pos_wrt_hd = 0;
    uint32_t veye_pos_wrt_hd = 0;
    uint32_t pupil_diameter = 0;
    uint32_t rpupil_diameter = 0;
    uint32_t mht_status = 0;
    uint32_t mht_x_position = 0;
    uint32_t mht_y_position = 0;
    uint32_t mht_z_position = 0;
    uint32_t mht_azimuth = 0;
    uint32_t mht_elevation = 0;
    uint32_t mht_roll = 0;
};

// One item of the record's item part, in the order the stream holds them.
struct TEyedatPlanStep
{
    uint32_t TEyedatRecord::*field = nullptr;
    uint8_t width = 0;
};

struct TEyedatFile
{
    char version[10] = {};
    char date_word[22] = {};
    int32_t date_day = 0;
    int32_t date_year = 0;
    int32_t time_hours = 0;
    int32_t time_minutes = 0;
    int32_t time_seconds = 0;
    int32_t time_fraction = 0;
    int32_t sample_rate = 0;
    int32_t item_count = 0;
    std::array<TEyedatSlot, EyedatSlotCount> slots{};
    std::array<uint8_t, 200> header_block{};
    int32_t user_segments = 0;
    int32_t pseudo_segments = 0;
    int32_t minute_segments = 0;
    char file_name[132] = {};
    // Kept for those who look into a recording; the player does not use it.
    char system_word[10] = {};
    std::unique_ptr<TEyedatStream> stream;
    std::string open_failure; // why EyedatOpen gave EYEDAT_CANNOT_OPEN
    std::string failure;      // why EyedatOpen gave EYEDAT_READ_ERROR or EYEDAT_BAD_DATE, in words
    uint8_t current_byte = 0;
    uint8_t used_bits = 0;
    std::array<bool, EyedatItemCount> item_present{};
    std::array<uint8_t, EyedatItemCount> item_width{};
    int32_t sample_counter = 0;
    uint8_t current_entry = 0;
    uint8_t next_entry = 0;
    std::array<TEyedatSegment, EyedatDirectorySize> directory{};
    bool in_segment = false;

    // Decoding state derived from the above.
    std::vector<TEyedatPlanStep> item_plan;
    size_t record_bytes_ahead = 0; // window bytes that hold any one record
    bool stream_ended = false;     // a load found no byte left
    bool stream_short = false;     // bits were taken that the file does not hold
};

int EyedatOpen(const std::string& fileName, TEyedatFile& file);
// As EyedatOpen, over bytes in memory; `bufferSize` sets the read window.
int EyedatOpenBytes(const std::string& fileName, std::vector<uint8_t> bytes, TEyedatFile& file,
                    size_t bufferSize = TEyedatStream::DefaultBufferSize);
int EyedatReadRecord(TEyedatFile& file, TEyedatRecord& record);
// Reads the remaining records as EyedatReadRecord does and appends the sample
// of each one that gives EYEDAT_OK; returns the code of the first that does not.
int EyedatReadSamples(TEyedatFile& file, std::vector<TDataItem>& samples);
// The most records that the rest of the file can hold, for reserving room.
size_t EyedatMostRecordsLeft(const TEyedatFile& file);
int EyedatClose(TEyedatFile& file);
// Why EyedatReadSamples stopped with `code` after `samples` samples, in words
// that say where: for a file cut short, a damaged record or a damaged
// directory. Call before EyedatClose.
std::string EyedatDataFailure(const TEyedatFile& file, int code, size_t samples);
// Where the recording has ended with EYEDAT_END_OF_DATA after `samples`
// samples while data follows that is not all zero bytes: why the rest was not
// read, in words; empty when the recording ends with the file. Call before
// EyedatClose.
std::string EyedatEarlyEnd(const TEyedatFile& file, size_t samples);
// `reason`, when given, follows the message: why the file could not be opened
// or read. Every code has words of its own when none is given.
[[noreturn]] void RaiseEyedatError(const std::string& fileName, int code, const std::string& reason = {});
