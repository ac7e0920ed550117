#include "eyedata/EyedatReader.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>

#include "eyedata/EConvertError.h"
#include "eyedata/TFormattedReader.h"

namespace {

constexpr const char* ItemNames[EyedatItemCount] = {
    "SCENE_NUMBER",  "POG_MAGNITUDE", "HORZ_EYE_POS",    "VERT_EYE_POS",    "PUPIL_DIAMETER",  "EXTERNAL_DATA",
    "MARK_FLAGS",    "MHT_STATUS",    "MHT_X_POSITION",  "MHT_Y_POSITION",  "MHT_Z_POSITION",  "MHT_AZIMUTH",
    "MHT_ELEVATION", "MHT_ROLL",      "LPUPIL_DIAMETER", "RPUPIL_DIAMETER", "HEYE_POS_WRT_HD", "VEYE_POS_WRT_HD",
};

// Where each item of the item part lands in a record; the left pupil shares
// the pupil field, so a file declaring both delivers the left one.
constexpr uint32_t TEyedatRecord::*ItemFields[EyedatItemCount] = {
    &TEyedatRecord::scene_number,
    &TEyedatRecord::pog_magnitude,
    &TEyedatRecord::horz_eye_pos,
    &TEyedatRecord::vert_eye_pos,
    &TEyedatRecord::pupil_diameter,
    nullptr,
    nullptr,
    &TEyedatRecord::mht_status,
    &TEyedatRecord::mht_x_position,
    &TEyedatRecord::mht_y_position,
    &TEyedatRecord::mht_z_position,
    &TEyedatRecord::mht_azimuth,
    &TEyedatRecord::mht_elevation,
    &TEyedatRecord::mht_roll,
    &TEyedatRecord::pupil_diameter,
    &TEyedatRecord::rpupil_diameter,
    &TEyedatRecord::heye_pos_wrt_hd,
    &TEyedatRecord::veye_pos_wrt_hd,
};

struct TTypeWord
{
    const char* name;
    uint8_t width;
};
constexpr TTypeWord TypeWords[] = {{"BYTE", 8}, {"EVMWORD", 10}, {"WORD", 16}, {"LONGWRD", 32}};

constexpr uint64_t IdentificationOffset = 0;
constexpr uint64_t TimeOffset = 38;
constexpr uint64_t SystemOffset = 52;
constexpr uint64_t ItemsOffset = 72;
constexpr uint64_t HeaderBlockOffset = 608;
constexpr uint64_t UserSegmentsOffset = 808;
constexpr uint64_t PseudoSegmentsOffset = 830;
constexpr uint64_t MinuteSegmentsOffset = 852;
constexpr uint64_t DirectoryOffset = 874;
// Past this the next entry is of no use; stopping there keeps it from wrapping.
constexpr uint8_t NextEntryLimit = EyedatDirectorySize + 1;

// Why a header field is not there: the file ends before it, or holds something else.
int Missing(TEyedatFile& file, uint64_t offset, const std::string& what)
{
    const uint64_t size = file.stream->Size();
    if (size == 0)
        file.failure = "The file is empty.";
    else if (size <= offset)
        file.failure = "The file ends at byte " + std::to_string(size) + ", before the " + what + " at byte " +
                       std::to_string(offset) + ".";
    else
        file.failure = "The header has no " + what + " at byte " + std::to_string(offset) + ".";
    return EYEDAT_READ_ERROR;
}

int ItemCode(const std::string& name)
{
    for (int code = 0; code < EyedatItemCount; ++code)
        if (name == ItemNames[code])
            return code;
    return -1;
}

int TypeWidth(const std::string& word)
{
    for (const TTypeWord& type : TypeWords)
        if (word == type.name)
            return type.width;
    return 0;
}

template <size_t N> void CopyField(char (&field)[N], const std::string& text)
{
    const size_t length = std::min(text.size(), N - 1);
    std::memcpy(field, text.data(), length);
    field[length] = '\0';
}

int ReadDate(TFormattedReader& in, TEyedatFile& file)
{
    std::string month;
    const int stored = in.Scan("%s %d, %d ", {month, file.date_day, file.date_year});
    if (stored >= 1)
        CopyField(file.date_word, month);
    if (stored >= 3)
        return EYEDAT_OK;
    file.failure = "The date near the start of the header lacks its month, its day with a comma right after "
                   "it, or its year.";
    return EYEDAT_BAD_DATE;
}

int ReadIdentification(TFormattedReader& in, TEyedatFile& file)
{
    std::string word;
    if (in.Scan("%s ", {word}) < 1)
        return Missing(file, IdentificationOffset, "first word");
    CopyField(file.version, word);
    if (word == "210") {
        std::string first, second;
        if (in.Scan("%s %s", {first, second}) < 2)
            return Missing(file, IdentificationOffset, "two words after \"210\"");
        return ReadDate(in, file);
    }
    file.stream->Seek(IdentificationOffset);
    if (in.Scan("EYEDAT %s ", {word}) != 1)
        return EYEDAT_OK;
    CopyField(file.version, word);
    return ReadDate(in, file);
}

int ReadTime(TFormattedReader& in, TEyedatFile& file)
{
    file.stream->Seek(TimeOffset);
    const int stored =
        in.Scan("%d:%d:%d.%d ", {file.time_hours, file.time_minutes, file.time_seconds, file.time_fraction});
    return stored < 3 ? Missing(file, TimeOffset, "time of day (hours:minutes:seconds)") : EYEDAT_OK;
}

int ReadSystemAndRate(TFormattedReader& in, TEyedatFile& file)
{
    file.stream->Seek(SystemOffset);
    std::string system;
    if (in.Scan("%s ", {system}) < 1)
        return Missing(file, SystemOffset, "system word");
    CopyField(file.system_word, system);
    if (in.Scan("%d Hz ", {file.sample_rate}) < 1)
        return Missing(file, SystemOffset, "sample rate after the system word");
    if (system != "ETS" && system != "EYEHEAD")
        StrToInt(system);
    return EYEDAT_OK;
}

int ReadItems(TFormattedReader& in, TEyedatFile& file)
{
    file.stream->Seek(ItemsOffset);
    if (in.Scan("%d DATA ITEMS ", {file.item_count}) < 1)
        return Missing(file, ItemsOffset, "item count");
    file.item_present.fill(false);
    file.item_width.fill(0);
    std::string name, type;
    for (size_t i = 0; i < file.slots.size(); ++i) {
        TEyedatSlot& slot = file.slots[i];
        const std::string which = "item slot " + std::to_string(i + 1) + " of " + std::to_string(EyedatSlotCount);
        if (in.Scan("%s ", {name}) < 1)
            return Missing(file, ItemsOffset, which);
        slot.code = EyedatEmptySlot;
        if (name == "NULL")
            continue;
        const int code = ItemCode(name);
        if (code < 0) {
            file.failure = "The header's " + which + " names \"" + name + "\", which is no item.";
            return EYEDAT_READ_ERROR;
        }
        if (in.Scan("%s ", {type}) < 1)
            return Missing(file, ItemsOffset, "type of " + name);
        const int width = TypeWidth(type);
        if (width == 0) {
            file.failure = "The header gives " + name + " the type \"" + type + "\", which is no type.";
            return EYEDAT_READ_ERROR;
        }
        slot = {uint8_t(code), uint8_t(width)};
        file.item_present[code] = true;
        file.item_width[code] = uint8_t(width);
    }
    return EYEDAT_OK;
}

int ReadSegmentCounts(TFormattedReader& in, TEyedatFile& file)
{
    file.stream->Seek(HeaderBlockOffset);
    if (file.stream->Read(file.header_block.data(), file.header_block.size()) < file.header_block.size())
        return Missing(file, HeaderBlockOffset + file.header_block.size() - 1, "end of the header block");
    file.stream->Seek(UserSegmentsOffset);
    if (in.Scan("%d USER SEGMENTS", {file.user_segments}) < 1)
        return Missing(file, UserSegmentsOffset, "user segment count");
    file.stream->Seek(PseudoSegmentsOffset);
    if (in.Scan("%d PSEUDO SEGMENTS", {file.pseudo_segments}) < 1)
        return Missing(file, PseudoSegmentsOffset, "pseudo segment count");
    file.stream->Seek(MinuteSegmentsOffset);
    if (in.Scan("%d MINUTE SEGMENTS", {file.minute_segments}) < 1)
        return Missing(file, MinuteSegmentsOffset, "minute segment count");
    return EYEDAT_OK;
}

// A little-endian field of the directory; false when the file does not hold all four bytes.
template <typename T> bool ReadDirectoryField(TEyedatStream& stream, T& value)
{
    uint8_t bytes[4];
    if (stream.Read(bytes, 4) < 4)
        return false;
    value = T(uint32_t(bytes[0]) | uint32_t(bytes[1]) << 8 | uint32_t(bytes[2]) << 16 | uint32_t(bytes[3]) << 24);
    return true;
}

int ReadDirectory(TEyedatFile& file)
{
    TEyedatStream& stream = *file.stream;
    stream.Seek(DirectoryOffset);
    for (TEyedatSegment& entry : file.directory)
        entry.kind = 0;
    for (TEyedatSegment& entry : file.directory) {
        stream.Next(entry.kind);
        if (entry.kind != EYEDAT_KIND_SEGMENT && entry.kind != EYEDAT_KIND_SEGMENT_EXTRA)
            break;
        if (!ReadDirectoryField(stream, entry.data_offset) || !ReadDirectoryField(stream, entry.start_sample) ||
            (entry.kind == EYEDAT_KIND_SEGMENT_EXTRA && !ReadDirectoryField(stream, entry.extra))) {
            file.failure = "The file ends at byte " + std::to_string(stream.Size()) +
                           ", inside the segment directory.";
            return EYEDAT_READ_ERROR;
        }
    }
    return EYEDAT_OK;
}

void BuildItemPlan(TEyedatFile& file)
{
    file.item_plan.clear();
    size_t longestRecord = 8 + 8 + file.item_width[EYEDAT_EXTERNAL_DATA] + file.item_width[EYEDAT_MARK_FLAGS];
    for (int code = 0; code < EyedatItemCount; ++code)
        if (file.item_present[code] && ItemFields[code]) {
            file.item_plan.push_back({ItemFields[code], file.item_width[code]});
            longestRecord += file.item_width[code];
        }
    // The current byte, the record's bytes, and room for one 8-byte load past them.
    file.record_bytes_ahead = (longestRecord + 7) / 8 + 8;
}

void StartDataStream(TEyedatFile& file)
{
    file.current_entry = 0;
    file.next_entry = 1;
    file.in_segment = false;
    file.sample_counter = 0;
    file.stream->Seek(file.directory[0].data_offset);
    file.current_byte = 0;
    file.stream_ended = !file.stream->Next(file.current_byte);
    file.stream_short = false;
    file.used_bits = 0;
    BuildItemPlan(file);
}

int ParseHeader(TEyedatFile& file)
{
    TFormattedReader in(*file.stream);
    int code = ReadIdentification(in, file);
    if (code == EYEDAT_OK)
        code = ReadTime(in, file);
    if (code == EYEDAT_OK)
        code = ReadSystemAndRate(in, file);
    if (code == EYEDAT_OK)
        code = ReadItems(in, file);
    if (code == EYEDAT_OK)
        code = ReadSegmentCounts(in, file);
    if (code == EYEDAT_OK)
        code = ReadDirectory(file);
    if (code == EYEDAT_OK)
        StartDataStream(file);
    return code;
}

// Loads the next byte as the current one; at the end of the stream the current
// byte stays as it was.
inline bool LoadByte(TEyedatFile& file)
{
    if (file.stream->Next(file.current_byte))
        return true;
    file.stream_ended = true;
    return false;
}

// The next `width` (8, 10, 16 or 32) bits, most significant first. Kept out
// of line: it serves only the last bytes of each read window.
[[gnu::noinline, gnu::cold]] uint32_t TakeBits(TEyedatFile& file, int width)
{
    if (file.stream_ended)
        file.stream_short = true;
    const int available = 8 - file.used_bits;
    uint64_t value = file.current_byte & ((1u << available) - 1);
    int needed = width - available;
    for (; needed >= 8; needed -= 8) {
        if (!LoadByte(file))
            file.stream_short = true;
        value = value << 8 | file.current_byte;
    }
    if (!LoadByte(file) && needed > 0)
        file.stream_short = true;
    value = value << needed | uint32_t(file.current_byte >> (8 - needed));
    file.used_bits = uint8_t(needed);
    return uint32_t(value);
}

// The bit cursor of one record. Where the window holds the longest possible
// record and a spare 8 bytes, values are taken straight from the window by bit
// position, with the current byte at `base`; elsewhere (near the window's end)
// TakeBits works byte by byte with the exact end-of-stream rules.
class TRecordCursor
{
public:
    explicit TRecordCursor(TEyedatFile& file) : FFile(file), FStream(*file.stream)
    {
        const uint8_t* next = FStream.NextInWindow();
        FFast = size_t(FStream.EndOfWindow() - next) >= file.record_bytes_ahead;
        if (FFast) {
            FBase = next - 1;
            FPosition = file.used_bits;
        }
    }
    ~TRecordCursor()
    {
        if (!FFast)
            return;
        const uint8_t* current = FBase + (FPosition >> 3);
        FStream.SetNextInWindow(current + 1);
        FFile.current_byte = *current;
        FFile.used_bits = uint8_t(FPosition & 7);
    }

    uint32_t Take(int width)
    {
        if (!FFast) [[unlikely]]
            return TakeBits(FFile, width);
        uint64_t word;
        std::memcpy(&word, FBase + (FPosition >> 3), sizeof word);
        word = __builtin_bswap64(word) << (FPosition & 7);
        FPosition += size_t(width);
        return uint32_t(word >> (64 - width));
    }
    uint32_t TakeValue(int width) { return width == 0 ? 0 : Take(width); }

private:
    TEyedatFile& FFile;
    TEyedatStream& FStream;
    bool FFast;
    const uint8_t* FBase = nullptr;
    size_t FPosition = 0;
};

// A sample's value in the 64 bits loaded for it: (bits >> shift) & mask. An
// item the file does not declare has the mask 0 and gives 0.
struct TBitField
{
    size_t load = 0; // bits from the record's start to where the load begins
    int shift = 0;
    uint64_t mask = 0;
};

// Where a sample's values sit in a plain record: one inside a segment whose
// status has no bit above bit 1 set, so that it carries its items and nothing
// else and takes no step through the directory. Plain records all have one
// size, so a run of them is unpacked straight from the read window.
struct TSampleLayout
{
    size_t recordBits = 8;
    TBitField horz;
    TBitField vert;
    TBitField pupil;
};

// Past this many bits a record no longer fits in one 64-bit load at any bit position.
constexpr size_t OneLoadBits = 57;

TSampleLayout SampleLayout(const TEyedatFile& file)
{
    struct TPlace
    {
        size_t offset = 0;
        int width = 0;
    } horz, vert, pupil;
    size_t offset = 8;
    for (const TEyedatPlanStep& step : file.item_plan) {
        const TPlace place{offset, step.width};
        if (step.field == &TEyedatRecord::horz_eye_pos)
            horz = place;
        else if (step.field == &TEyedatRecord::vert_eye_pos)
            vert = place;
        else if (step.field == &TEyedatRecord::pupil_diameter)
            pupil = place; // the left pupil, coming later, wins as in EyedatReadRecord
        offset += step.width;
    }
    TSampleLayout layout;
    layout.recordBits = offset;
    const bool oneLoad = offset <= OneLoadBits;
    auto field = [&](const TPlace& place) {
        if (place.width == 0)
            return TBitField{};
        const size_t load = oneLoad ? 0 : place.offset;
        return TBitField{load, int(64 - (place.offset - load) - size_t(place.width)), (uint64_t(1) << place.width) - 1};
    };
    layout.horz = field(horz);
    layout.vert = field(vert);
    layout.pupil = field(pupil);
    return layout;
}

// The 64 bits from bit `position` on, the first of them the most significant;
// the last (position & 7) of them are zero.
inline uint64_t BitsAt(const uint8_t* bytes, size_t position)
{
    uint64_t word;
    std::memcpy(&word, bytes + (position >> 3), sizeof word);
    return __builtin_bswap64(word) << (position & 7);
}

TDataItem SampleOf(uint64_t horz, uint64_t vert, uint64_t pupil)
{
    TDataItem item;
    item.vert_eye_pos = int16_t(uint16_t(vert));
    item.horz_eye_pos = int16_t(uint16_t(horz));
    item.pupil_diameter = int8_t(uint8_t(pupil));
    return item;
}

// Unpacks plain records from bit `position` of `bytes` on, while one starts no
// later than bit `last`; returns the bit where the first record left starts.
// With OneLoad the whole record comes from the load that gives its status.
template <bool OneLoad>
size_t UnpackPlainRecords(const uint8_t* bytes, size_t position, size_t last, const TSampleLayout& layout,
                          std::vector<TDataItem>& samples)
{
    for (; position <= last; position += layout.recordBits) {
        const uint64_t head = BitsAt(bytes, position);
        if (head >> 58 != 0) // a status bit above bit 1
            break;
        auto value = [&](const TBitField& field) {
            return ((OneLoad ? head : BitsAt(bytes, position + field.load)) >> field.shift) & field.mask;
        };
        samples.push_back(SampleOf(value(layout.horz), value(layout.vert), value(layout.pupil)));
    }
    return position;
}

// The plain records from the bit cursor on, as far as the read window holds
// them whole with the spare bytes of a load; the cursor moves on past them.
void ReadPlainRecords(TEyedatFile& file, const TSampleLayout& layout, std::vector<TDataItem>& samples)
{
    TEyedatStream& stream = *file.stream;
    const ptrdiff_t room = stream.EndOfWindow() - stream.NextInWindow() - ptrdiff_t(file.record_bytes_ahead);
    if (!file.in_segment || room < 0)
        return;
    const uint8_t* current = stream.NextInWindow() - 1;
    const size_t last = size_t(room) * 8 + 7;
    const size_t before = samples.size();
    const size_t end = layout.recordBits <= OneLoadBits
                           ? UnpackPlainRecords<true>(current, file.used_bits, last, layout, samples)
                           : UnpackPlainRecords<false>(current, file.used_bits, last, layout, samples);
    file.sample_counter = int32_t(uint32_t(file.sample_counter) + uint32_t(samples.size() - before));
    current += end >> 3;
    stream.SetNextInWindow(current + 1);
    file.current_byte = *current;
    file.used_bits = uint8_t(end & 7);
}

inline int Finish(const TEyedatFile& file, int code)
{
    return file.stream_short ? EYEDAT_READ_ERROR : code;
}

inline void StepNextEntry(TEyedatFile& file)
{
    if (file.next_entry < NextEntryLimit)
        ++file.next_entry;
}

} // namespace

std::string EyedatItemName(int code)
{
    return code >= 0 && code < EyedatItemCount ? ItemNames[code] : "";
}

std::string EyedatTypeName(int width)
{
    for (const TTypeWord& type : TypeWords)
        if (type.width == width)
            return type.name;
    return "";
}

int EyedatOpen(const std::string& fileName, TEyedatFile& file)
{
    CopyField(file.file_name, fileName);
    file.stream = std::make_unique<TEyedatStream>();
    if (!file.stream->OpenFile(fileName)) {
        file.open_failure = file.stream->OpenFailure();
        return EYEDAT_CANNOT_OPEN;
    }
    return ParseHeader(file);
}

int EyedatOpenBytes(const std::string& fileName, std::vector<uint8_t> bytes, TEyedatFile& file, size_t bufferSize)
{
    CopyField(file.file_name, fileName);
    file.stream = std::make_unique<TEyedatStream>(bufferSize);
    file.stream->OpenBytes(std::move(bytes));
    return ParseHeader(file);
}

int EyedatReadRecord(TEyedatFile& file, TEyedatRecord& record)
{
    if (!file.stream)
        return EYEDAT_READ_ERROR;
    record.end_of_data = false;
    record.segment_start = false;
    record.segment_end = false;
    file.sample_counter = int32_t(uint32_t(file.sample_counter) + 1);

    uint32_t status;
    {
        TRecordCursor cursor(file);
        status = cursor.Take(8);
        if (status & 0x80) {
            record.segment_start = true;
            if (file.in_segment)
                return Finish(file, EYEDAT_SEGMENT_OPEN);
            file.in_segment = true;
            file.sample_counter = file.directory[file.current_entry].start_sample;
        }
        if (!file.in_segment)
            return Finish(file, EYEDAT_NO_SEGMENT);

        record.gap_count = (status & 0x10) ? uint8_t(cursor.Take(8)) : 0;
        record.has_external_data = (status & 0x08) != 0;
        if (record.has_external_data)
            record.external_data = cursor.TakeValue(file.item_width[EYEDAT_EXTERNAL_DATA]);
        record.mark_flags = (status & 0x04) ? cursor.TakeValue(file.item_width[EYEDAT_MARK_FLAGS]) : 0;
        for (const TEyedatPlanStep& step : file.item_plan)
            record.*step.field = cursor.Take(step.width);
    }

    if (status & 0x20) {
        record.segment_end = true;
        file.in_segment = false;
        if (file.next_entry >= EyedatDirectorySize)
            return EYEDAT_READ_ERROR;
        file.current_entry = file.next_entry;
        if (file.directory[file.current_entry].kind == EYEDAT_KIND_END)
            record.end_of_data = true;
        StepNextEntry(file);
    }
    if (status & 0x40)
        StepNextEntry(file);

    record.sample_number = file.sample_counter;
    file.sample_counter = int32_t(uint32_t(file.sample_counter) + record.gap_count);
    return Finish(file, record.end_of_data ? EYEDAT_END_OF_DATA : EYEDAT_OK);
}

int EyedatReadSamples(TEyedatFile& file, std::vector<TDataItem>& samples)
{
    if (!file.stream)
        return EYEDAT_READ_ERROR;
    const TSampleLayout layout = SampleLayout(file);
    TEyedatRecord record;
    for (;;) {
        ReadPlainRecords(file, layout, samples);
        const int code = EyedatReadRecord(file, record);
        if (code != EYEDAT_OK)
            return code;
        samples.push_back(SampleOf(record.horz_eye_pos, record.vert_eye_pos, record.pupil_diameter));
    }
}

size_t EyedatMostRecordsLeft(const TEyedatFile& file)
{
    if (!file.stream)
        return 0;
    // From the current byte, which lies just before the stream's position.
    const uint64_t size = file.stream->Size();
    const uint64_t bytes = size - std::min(size, file.stream->Position()) + 1;
    return size_t(bytes * 8 / SampleLayout(file).recordBits);
}

int EyedatClose(TEyedatFile& file)
{
    file.stream.reset();
    return EYEDAT_OK;
}

namespace {

std::string Counted(size_t count)
{
    std::string digits = std::to_string(count);
    for (int at = int(digits.size()) - 3; at > 0; at -= 3)
        digits.insert(size_t(at), ",");
    return digits + (count == 1 ? " sample" : " samples");
}

// What a code means when the reader found no words of its own.
std::string WordsOf(int code)
{
    switch (code) {
    case EYEDAT_READ_ERROR: return "The header or the segment directory cannot be read.";
    case EYEDAT_SEGMENT_OPEN: return "A record starts a segment while another is open.";
    case EYEDAT_NO_SEGMENT: return "A record lies outside any segment.";
    case EYEDAT_BAD_DATE: return "The date in the header lacks its day or its year.";
    default: return {};
    }
}

// The byte the bit cursor stands in.
uint64_t CursorByte(const TEyedatFile& file)
{
    const uint64_t position = file.stream ? file.stream->Position() : 0;
    return position > 0 ? position - 1 : 0;
}

} // namespace

std::string EyedatDataFailure(const TEyedatFile& file, int code, size_t samples)
{
    const std::string after = " after " + Counted(samples) + ".";
    const std::string at = std::to_string(CursorByte(file));
    if (file.stream_short)
        return "The file ends at byte " + std::to_string(file.stream ? file.stream->Size() : 0) +
               " inside a record, before the recording's end: it is cut short," + after;
    switch (code) {
    case EYEDAT_SEGMENT_OPEN:
        return "The record at byte " + at + " starts a segment while another is open: the data is damaged there," +
               after;
    case EYEDAT_NO_SEGMENT:
        return "The record at byte " + at + " lies outside any segment: the data is damaged there," + after;
    case EYEDAT_READ_ERROR:
        return "The records at byte " + at + " step past the last entry of the segment directory: the data or the "
               "directory is damaged," + after;
    default: return {};
    }
}

std::string EyedatEarlyEnd(const TEyedatFile& file, size_t samples)
{
    if (!file.stream)
        return {};
    TEyedatStream& stream = *file.stream;
    const uint64_t end = stream.Position();
    const uint64_t size = stream.Size();
    // Zero bytes after the end may be a recorder's padding; anything else is data.
    bool data = false;
    for (int byte = stream.Get(); byte >= 0 && !data; byte = stream.Get())
        data = byte != 0;
    if (!data)
        return {};
    return "Reading stopped at byte " + std::to_string(end) + " of " + std::to_string(size) + ", after " +
           Counted(samples) + ", where a record ended the recording; the " + std::to_string(size - end) +
           " bytes after it were not read.";
}

void RaiseEyedatError(const std::string& fileName, int code, const std::string& reason)
{
    const std::string words = reason.empty() ? WordsOf(code) : reason + (reason.back() == '.' ? "" : ".");
    if (code == EYEDAT_CANNOT_OPEN)
        throw std::runtime_error("Error: Cannot open file " + fileName + "." + (words.empty() ? "" : " " + words));
    if (words.empty())
        throw std::runtime_error("Error: Unknown error code: " + std::to_string(code) + ".");
    throw std::runtime_error("Error when reading a file " + fileName + ". " + words);
}
