/*
 * Checks the eye data reader: opening a recording from a file on disk or from memory, decoding its
 * bit-packed records, and its error codes and messages. Recordings come from a hand-typed header
 * around the format's worked example, or from TEyedatWriter, which builds the header, the segment
 * directory and the data from declared items and per-record status bytes. Each reading opens with
 * EyedatOpen or EyedatOpenBytes, calls EyedatReadRecord (or EyedatReadSamples in bulk) until a
 * code other than EYEDAT_OK, then calls EyedatClose. Between calls the TEyedatFile carries the
 * current byte, the count of its bits already used and the sample counter, so every test reads
 * records strictly in order.
 */
#include <functional>
#include <stdexcept>
#include <sys/stat.h>

#include <gtest/gtest.h>

#include "eyedata/EConvertError.h"
#include "eyedata/ErrorLine.h"
#include "eyedata/EyedatReader.h"
#include "tests/eyedata/EyedatFixtures.h"
#include "tests/support/TEyedatWriter.h"

namespace {

using TSample = std::array<uint32_t, 3>;

// One segment under the three-item layout, with the first sample starting it and the last ending
// it, so a plain read gives all but the last record with EYEDAT_OK and the last with
// EYEDAT_END_OF_DATA.
TEyedatWriter OneSegment(std::vector<TSample> samples = {{10, 20, 30}, {11, 21, 31}})
{
    TEyedatWriter writer = TEyedatWriter::ThreeItems(60);
    writer.AddSegment(samples);
    return writer;
}

// Pins every header field and the bit position after each record against the hand-typed example,
// so both the parser and the bit reader are checked against bytes that no writer produced.
TEST(EyedatReader, ReadsTheWorkedExampleByteForByte)
{
    TTempDir dir;
    dir.Write("example.eyd", HandMadeRecording(WorkedExampleData));
    TEyedatFile file;
    ASSERT_EQ(EyedatOpen(dir.File("example.eyd"), file), EYEDAT_OK);
    EXPECT_STREQ(file.version, "1.10");
    EXPECT_STREQ(file.date_word, "March");
    EXPECT_EQ(file.date_day, 7);
    EXPECT_EQ(file.date_year, 1999);
    EXPECT_EQ(std::vector<int>({file.time_hours, file.time_minutes, file.time_seconds, file.time_fraction}),
              std::vector<int>({9, 5, 1, 5}));
    EXPECT_STREQ(file.system_word, "1234");
    EXPECT_EQ(file.sample_rate, 120);
    EXPECT_EQ(file.item_count, 3);
    EXPECT_EQ(file.slots[0].code, 2);
    EXPECT_EQ(file.slots[0].width, 10);
    EXPECT_EQ(file.slots[2].code, 4);
    EXPECT_EQ(file.slots[2].width, 8);
    // Only three items are declared, so the fourth slot stays empty.
    EXPECT_EQ(file.slots[3].code, EyedatEmptySlot);
    EXPECT_EQ(file.directory[0].kind, 254);
    // The data follows the 874 header bytes, one 9-byte directory entry and the 1-byte end marker:
    // 874 + 9 + 1 = 884.
    EXPECT_EQ(file.directory[0].data_offset, 884u);
    EXPECT_EQ(file.directory[1].kind, 253);

    TEyedatRecord record;
    ASSERT_EQ(EyedatReadRecord(file, record), EYEDAT_OK);
    EXPECT_EQ(record.horz_eye_pos, 683u);
    EXPECT_EQ(record.vert_eye_pos, 341u);
    EXPECT_EQ(record.pupil_diameter, 60u);
    EXPECT_TRUE(record.segment_start);
    EXPECT_EQ(record.sample_number, 0);
    // The next record starts at the fifth bit of the fifth byte.
    EXPECT_EQ(file.current_byte, 0xC2);
    EXPECT_EQ(file.used_bits, 4);

    // The second record still fills its fields although its code is not EYEDAT_OK, and its sample
    // number is one past the first record's.
    ASSERT_EQ(EyedatReadRecord(file, record), EYEDAT_END_OF_DATA);
    EXPECT_EQ(std::vector<uint32_t>({record.horz_eye_pos, record.vert_eye_pos, record.pupil_diameter}),
              std::vector<uint32_t>({1, 2, 3}));
    EXPECT_TRUE(record.end_of_data);
    EXPECT_TRUE(record.segment_end);
    EXPECT_FALSE(record.segment_start);
    EXPECT_EQ(record.sample_number, 1);
    EXPECT_EQ(EyedatClose(file), EYEDAT_OK);
}

TEST(EyedatReader, SlotOrderDoesNotChangeTheRecordLayout)
{
    // The items sit on one line in a different order, yet the data bytes stay those of horizontal,
    // vertical, pupil; the reader must lay fields out by item code, not by the order of
    // declaration.
    const TReading reading = ReadRecording(
        HandMadeRecording(WorkedExampleData, "VERT_EYE_POS EVMWORD PUPIL_DIAMETER BYTE HORZ_EYE_POS EVMWORD"));
    ASSERT_EQ(reading.records.size(), 1u);
    EXPECT_EQ(reading.records[0].horz_eye_pos, 683u);
    EXPECT_EQ(reading.records[0].vert_eye_pos, 341u);
    EXPECT_EQ(reading.endCode, EYEDAT_END_OF_DATA);
}

TEST(EyedatReader, TestWriterAgreesWithTheHandMadeBytes)
{
    TEyedatWriter writer = OneSegment({{683, 341, 60}, {1, 2, 3}});
    writer.Identification = "EYEDAT 1.10 March 7, 1999";
    const std::vector<uint8_t> written = writer.Bytes();
    // Starting at byte 874 leaves the header text out, so only the directory, the end marker and
    // the data are compared.
    const std::vector<uint8_t> hand = HandMadeRecording(WorkedExampleData);
    // Same directory and data; the header text differs only in its filler.
    EXPECT_EQ(std::vector<uint8_t>(written.begin() + 874, written.end()),
              std::vector<uint8_t>(hand.begin() + 874, hand.end()));
}

// Indexed by item code: code 2 is HORZ_EYE_POS and code 4 is PUPIL_DIAMETER, as slots[0].code and
// slots[2].code show in the worked example.
const char* const ItemNames[TEyedatWriter::ItemCount] = {
    "SCENE_NUMBER",  "POG_MAGNITUDE", "HORZ_EYE_POS",    "VERT_EYE_POS",    "PUPIL_DIAMETER",  "EXTERNAL_DATA",
    "MARK_FLAGS",    "MHT_STATUS",    "MHT_X_POSITION",  "MHT_Y_POSITION",  "MHT_Z_POSITION",  "MHT_AZIMUTH",
    "MHT_ELEVATION", "MHT_ROLL",      "LPUPIL_DIAMETER", "RPUPIL_DIAMETER", "HEYE_POS_WRT_HD", "VEYE_POS_WRT_HD"};

// Item `code` is declared with the type code % 4; what survives of a value at that width.
uint32_t AtWidthOf(int code, uint32_t value)
{
    // One mask per declared width. For example, code 5 gives 5 % 4 = 1, the 10-bit mask, so
    // 0xFFFFFFFF comes back as 1023.
    const uint32_t masks[] = {0xFF, 0x3FF, 0xFFFF, 0xFFFFFFFF};
    return value & masks[code % 4];
}

// Every item at every width, in reverse slot order, with the optional parts.
TEyedatWriter EveryItemWriter()
{
    // In the order of code % 4, matching the masks of AtWidthOf.
    const char* types[] = {"BYTE", "EVMWORD", "WORD", "LONGWRD"};
    TEyedatWriter writer;
    // Declaring from code 17 down to 0 means slot order is the reverse of item order.
    for (int code = TEyedatWriter::ItemCount - 1; code >= 0; --code)
        writer.Declare(ItemNames[code], types[code % 4]);
    // A default entry is enough for the one segment, as the stream cases built with WithStatuses
    // also rely on.
    writer.Directory.push_back({});
    // The first record starts the segment with external data, mark flags and both low bits set.
    // The next three each carry one of gap, external data and mark flags. The last has all three
    // and ends the segment.
    const uint8_t statuses[] = {0x80 | 0x0C | 0x03, 0x10, 0x08, 0x04, 0x1C | 0x20};
    uint32_t seed = 12345;
    // A fixed linear congruential sequence, so every run draws the same values and a failure
    // repeats.
    auto next = [&] { return seed = seed * 1103515245u + 12345u; };
    for (uint8_t status : statuses) {
        TEyedatWriter::TRecord record;
        record.status = status;
        record.gap = uint8_t(next() >> 24);
        record.external = next();
        record.mark = next();
        for (uint32_t& value : record.values)
            value = next();
        writer.Records.push_back(record);
    }
    // All ones in the last record make every field rely on its width mask alone.
    writer.Records.back().values.fill(0xFFFFFFFFu);
    return writer;
}

TEST(EyedatReader, EveryItemAtEveryWidthComesBackInItsField)
{
    const TEyedatWriter writer = EveryItemWriter();
    const TReading reading = ReadRecording(writer.Bytes());
    ASSERT_EQ(reading.openCode, EYEDAT_OK);
    // The five written records split into those read with EYEDAT_OK and the one that came with the
    // end code.
    ASSERT_EQ(reading.records.size() + reading.last.size(), writer.Records.size());
    EXPECT_EQ(reading.endCode, EYEDAT_END_OF_DATA);

    std::vector<TEyedatRecord> records = reading.records;
    records.push_back(reading.last[0]);
    uint32_t lastExternal = 0;
    for (size_t i = 0; i < records.size(); ++i) {
        SCOPED_TRACE(i);
        const TEyedatRecord& r = records[i];
        const TEyedatWriter::TRecord& w = writer.Records[i];
        auto item = [&](int code) { return AtWidthOf(code, w.values[size_t(code)]); };
        // A gap count is read only when bit 4 is set, and reads 0 otherwise.
        EXPECT_EQ(r.gap_count, (w.status & 0x10) ? w.gap : 0);
        EXPECT_EQ(r.has_external_data, (w.status & 0x08) != 0);
        if (w.status & 0x08)
            lastExternal = AtWidthOf(5, w.external);
        EXPECT_EQ(r.external_data, lastExternal); // kept when the record has none
        // Unlike external data, mark flags drop back to 0 in a record without bit 2.
        EXPECT_EQ(r.mark_flags, (w.status & 0x04) ? AtWidthOf(6, w.mark) : 0);
        EXPECT_EQ(r.scene_number, item(0));
        EXPECT_EQ(r.pog_magnitude, item(1));
        EXPECT_EQ(r.horz_eye_pos, item(2));
        EXPECT_EQ(r.vert_eye_pos, item(3));
        EXPECT_EQ(r.pupil_diameter, item(14)); // the left pupil comes after the pupil
        EXPECT_EQ(r.mht_status, item(7));
        EXPECT_EQ(r.mht_x_position, item(8));
        EXPECT_EQ(r.mht_y_position, item(9));
        EXPECT_EQ(r.mht_z_position, item(10));
        EXPECT_EQ(r.mht_azimuth, item(11));
        EXPECT_EQ(r.mht_elevation, item(12));
        EXPECT_EQ(r.mht_roll, item(13));
        EXPECT_EQ(r.rpupil_diameter, item(15));
        EXPECT_EQ(r.heye_pos_wrt_hd, item(16));
        EXPECT_EQ(r.veye_pos_wrt_hd, item(17));
    }
}

TEST(EyedatReader, ReadWindowDoesNotChangeTheReading)
{
    const std::vector<uint8_t> bytes = EveryItemWriter().Bytes();
    const TReading fromFile = ReadRecording(bytes);
    // A 1-byte window forces a load for every byte, and 7 does not divide the record sizes, so
    // loads fall inside fields.
    for (size_t window : {1, 2, 7, 4096}) {
        SCOPED_TRACE(window);
        const TReading fromMemory = ReadRecording(bytes, window);
        ASSERT_EQ(fromMemory.records.size(), fromFile.records.size());
        for (size_t i = 0; i < fromFile.records.size(); ++i)
            EXPECT_EQ(Fields(fromMemory.records[i]), Fields(fromFile.records[i]));
        EXPECT_EQ(Fields(fromMemory.last.at(0)), Fields(fromFile.last.at(0)));
    }
}

TEST(EyedatReader, WholeByteWidthsKeepRecordsOnByteBoundaries)
{
    TEyedatWriter writer;
    writer.Declare("MHT_ROLL", "LONGWRD");
    writer.Declare("HORZ_EYE_POS", "WORD");
    writer.Declare("PUPIL_DIAMETER", "BYTE");
    writer.AddSegment({{1, 2, 3}, {4, 5, 6}, {7, 8, 9}});
    // Each record takes 8 status + 32 + 16 + 8 bits = 64. The gap byte added to record 1 is whole
    // too, and the undeclared external data adds nothing, so every read ends on a byte boundary.
    writer.Records[1].status |= 0x10 | 0x08;
    TEyedatFile file;
    ASSERT_EQ(EyedatOpenBytes("b.eyd", writer.Bytes(), file), EYEDAT_OK);
    TEyedatRecord record;
    // The third record ends the one segment, so it comes back with EYEDAT_END_OF_DATA.
    for (int code : {EYEDAT_OK, EYEDAT_OK, EYEDAT_END_OF_DATA}) {
        EXPECT_EQ(EyedatReadRecord(file, record), code);
        EXPECT_EQ(file.used_bits, 0);
    }
}

TEST(EyedatReader, UndeclaredExternalDataTakesNoBits)
{
    TEyedatWriter writer = OneSegment({{5, 6, 7}, {8, 9, 10}});
    writer.Records[0].status |= 0x08 | 0x04;
    TEyedatFile file;
    ASSERT_EQ(EyedatOpenBytes("x.eyd", writer.Bytes(), file), EYEDAT_OK);
    TEyedatRecord record;
    // Preset to 77 to show the read resets both fields rather than leaving them as they were.
    record.external_data = 77;
    record.mark_flags = 77;
    ASSERT_EQ(EyedatReadRecord(file, record), EYEDAT_OK);
    EXPECT_TRUE(record.has_external_data);
    // Without a declared EXTERNAL_DATA item, the flag is still set but no value is read. Since the
    // next record's horizontal value is still 8, no bits were taken for either field.
    EXPECT_EQ(record.external_data, 0u);
    EXPECT_EQ(record.mark_flags, 0u);
    EXPECT_EQ(record.horz_eye_pos, 5u);
    ASSERT_EQ(EyedatReadRecord(file, record), EYEDAT_END_OF_DATA);
    EXPECT_EQ(record.horz_eye_pos, 8u);
}

TEST(EyedatReader, SampleNumbersFollowTheDirectoryWalk)
{
    TEyedatWriter writer;
    // Entry 2 is passed over by status bit 6 in the second segment.
    writer.Directory = {{254, 1000, 0}, {255, 5000, 9}, {254, 7000, 0}, {254, 9000, 0}};
    // Segment 1 holds the first three records, with a gap of 2 after the first. Segment 2 starts
    // with bit 6 and ends with a gap. Segment 3 is a single record.
    const uint8_t statuses[] = {0x80 | 0x10, 0x00, 0x20, 0x80 | 0x40, 0x20 | 0x10, 0x80 | 0x20};
    for (uint8_t status : statuses) {
        TEyedatWriter::TRecord record;
        record.status = status;
        record.gap = 2;
        writer.Records.push_back(record);
    }
    const TReading reading = ReadRecording(writer.Bytes());
    ASSERT_EQ(reading.openCode, EYEDAT_OK);
    ASSERT_EQ(reading.endCode, EYEDAT_END_OF_DATA);
    std::vector<int32_t> numbers;
    for (const TEyedatRecord& record : reading.records)
        numbers.push_back(record.sample_number);
    numbers.push_back(reading.last[0].sample_number);
    // A gap count raises the number of the record after it: 1000 + 1 + 2 = 1003. The second
    // segment starts at 5000, the second entry's value, and bit 6 sends the third segment to 9000
    // instead of 7000.
    EXPECT_EQ(numbers, std::vector<int32_t>({1000, 1003, 1004, 5000, 5001, 9000}));
    EXPECT_EQ(reading.records[4].gap_count, 2);
    EXPECT_EQ(reading.records[1].gap_count, 0);
}

TEST(EyedatReader, HeaderWithoutItemsHoldsStatusBytesOnly)
{
    TEyedatWriter writer;
    writer.AddSegment({{1, 1, 1}, {2, 2, 2}, {3, 3, 3}});
    const std::vector<uint8_t> bytes = writer.Bytes();
    // With no items each record is just its status byte: 874 header bytes, a 9-byte entry, a
    // 1-byte end marker and 3 status bytes.
    EXPECT_EQ(bytes.size(), 874u + 9 + 1 + 3);
    const TReading reading = ReadRecording(bytes);
    EXPECT_EQ(reading.records.size(), 2u);
    EXPECT_EQ(reading.endCode, EYEDAT_END_OF_DATA);
    // No item is declared, so the item fields of the last record stay 0.
    EXPECT_EQ(reading.last[0].horz_eye_pos, 0u);
}

// One damaged or unusual stream: how to build it, how many records read with EYEDAT_OK, and the
// code that ends the reading.
struct TStreamCase
{
    const char* name;
    std::function<std::vector<uint8_t>()> bytes;
    size_t goodRecords;
    int endCode;
};

std::ostream& operator<<(std::ostream& out, const TStreamCase& c)
{
    return out << c.name;
}

// Builds a recording with no items, `entries` default directory entries and one record per status
// byte; `endMarker` false leaves out the closing 253 entry.
std::vector<uint8_t> WithStatuses(std::vector<uint8_t> statuses, size_t entries = 1, bool endMarker = true)
{
    TEyedatWriter writer;
    writer.Directory.resize(entries);
    writer.EndMarker = endMarker;
    for (uint8_t status : statuses) {
        TEyedatWriter::TRecord record;
        record.status = status;
        writer.Records.push_back(record);
    }
    return writer.Bytes();
}

// Drops the last `bytes` bytes of the data, so the stream ends before the final records are
// complete.
std::vector<uint8_t> CutData(const TEyedatWriter& writer, size_t bytes)
{
    std::vector<uint8_t> data = writer.Bytes();
    data.resize(data.size() - bytes);
    return data;
}

class EyedatReaderStream : public testing::TestWithParam<TStreamCase>
{
};

TEST_P(EyedatReaderStream, EndsWithItsCode)
{
    // A limit of 1000 records stops a reading that never ends with a code from running on.
    const TReading reading = ReadRecording(GetParam().bytes(), 0, 1000);
    ASSERT_EQ(reading.openCode, EYEDAT_OK);
    EXPECT_EQ(reading.records.size(), GetParam().goodRecords);
    EXPECT_EQ(reading.endCode, GetParam().endCode);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, EyedatReaderStream,
    testing::Values(TStreamCase{"first_record_outside_a_segment",
                                [] {
                                    // The first record lacks bit 7, so no segment is open yet.
                                    return WithStatuses({0x00, 0x20});
                                },
                                0, EYEDAT_NO_SEGMENT},
                    TStreamCase{"segment_started_twice",
                                [] {
                                    // The second record sets bit 7 while the first segment is
                                    // still open, so only one record reads.
                                    return WithStatuses({0x80, 0x80, 0x20});
                                },
                                1, EYEDAT_SEGMENT_OPEN},
                    TStreamCase{"record_after_segment_end",
                                [] {
                                    // With two entries and bit 6 on the second record, that
                                    // record's segment end is not the end of the data, so the
                                    // third record, which starts nothing, lies outside a segment.
                                    return WithStatuses({0x80, 0x40 | 0x20, 0x00}, 2);
                                },
                                2, EYEDAT_NO_SEGMENT},
                    TStreamCase{"stream_ends_before_the_end_record",
                                [] {
                                    // With 2 bytes cut, the third record cannot be completed, so
                                    // the first two read and the third gives a read error.
                                    return CutData(OneSegment({{1, 2, 3}, {4, 5, 6}, {7, 8, 9}}), 2);
                                },
                                2, EYEDAT_READ_ERROR},
                    TStreamCase{"stream_ends_inside_the_last_segment",
                                [] {
                                    // The second segment's entry exists, but the stream runs out
                                    // before any record ends it, so all four read and the fifth
                                    // read fails.
                                    return WithStatuses({0x80, 0x20, 0x80, 0x00}, 2);
                                },
                                4, EYEDAT_READ_ERROR},
                    TStreamCase{"walk_past_the_last_entry",
                                [] { return WithStatuses(std::vector<uint8_t>(200, 0xA0), 169, false); }, 168,
                                EYEDAT_READ_ERROR},
                    TStreamCase{"bit_6_passes_over_the_end_marker",
                                [] {
                                    // Bit 6 on the first record moves the directory walk past the
                                    // only entry, so no segment end counts as the last. All four
                                    // records read, and the read after them fails.
                                    return WithStatuses({0xC0, 0x20, 0x80, 0x20}, 1);
                                },
                                4, EYEDAT_READ_ERROR},
                    TStreamCase{"data_offset_past_the_end",
                                [] {
                                    auto b = WithStatuses({0x80, 0x20});
                                    // Only opening succeeds: the first read fails, because the
                                    // offset now points beyond the file.
                                    b[875 + 2] = 0x10; // entry 0's offset, 1 MiB on
                                    return b;
                                },
                                0, EYEDAT_READ_ERROR},
                    TStreamCase{"directory_without_a_segment_entry",
                                [] {
                                    auto b = WithStatuses({});
                                    // The only entry becomes an end marker, so the first read
                                    // finds no segment to start.
                                    b[874] = 253;
                                    return b;
                                },
                                0, EYEDAT_NO_SEGMENT}));

TEST(EyedatReader, LoadsAtTheEndOfTheStreamKeepTheCurrentByte)
{
    // Horizontal takes 8 + 2 bits of 0xFF, vertical 6 + 4 and the pupil 4 + 4:
    // after the last byte the current byte stays 0xFF.
    const TReading reading = ReadRecording(HandMadeRecording({0x80, 0xFF}));
    ASSERT_EQ(reading.openCode, EYEDAT_OK);
    // Data runs out inside the first record, and the partial record still comes back in `last`.
    EXPECT_EQ(reading.endCode, EYEDAT_READ_ERROR);
    const TEyedatRecord& record = reading.last.at(0);
    EXPECT_EQ(std::vector<uint32_t>({record.horz_eye_pos, record.vert_eye_pos, record.pupil_diameter}),
              std::vector<uint32_t>({1023, 1023, 255}));
}

// `count` records under the declared items, in segments of 40, mostly plain
// (no bit above bit 1 in the status) with a gap count, external data or mark
// flags now and then, and every other segment passing over a directory entry.
TEyedatWriter MixedRecording(const std::vector<std::pair<const char*, const char*>>& items, uint32_t count)
{
    TEyedatWriter writer;
    for (const auto& [name, type] : items)
        writer.Declare(name, type);
    uint32_t seed = 99;
    auto next = [&] { return seed = seed * 1103515245u + 12345u; };
    for (uint32_t i = 0; i < count; ++i) {
        TEyedatWriter::TRecord record;
        const uint32_t draw = next();
        const uint8_t optional[] = {0x10, 0x08, 0x04};
        // The top four bits pick at most one optional part: values 0, 1 or 2 (3 draws in 16)
        // choose the gap, external data or mark flags, and the rest choose none.
        record.status = uint8_t((draw & 0x03) | (draw >> 28 < 3 ? optional[draw >> 28] : 0));
        if (i % 40 == 0) {
            record.status |= 0x80;
            // Each segment's entry starts its sample numbers at three times the index of its first
            // record.
            writer.Directory.push_back({254, i * 3, 0});
            if (i % 80 == 40) {
                record.status |= 0x40;
                // This entry is the one bit 6 makes the next segment pass over.
                writer.Directory.push_back({254, 7, 0});
            }
        }
        // The last record ends the open segment, even when `count` is not a multiple of 40.
        if (i % 40 == 39 || i + 1 == count)
            record.status |= 0x20;
        record.gap = uint8_t(next());
        record.external = next();
        record.mark = next();
        for (uint32_t& value : record.values)
            value = next();
        writer.Records.push_back(record);
    }
    return writer;
}

// What a reading of samples gave, and where it left the reader.
struct TSampleReading
{
    // The end code, the samples, and the counter, current byte and used bits left in the file, all
    // compared at once by the defaulted ==.
    int code = 0;
    std::vector<TDataItem> samples;
    int32_t counter = 0;
    uint8_t currentByte = 0;
    uint8_t usedBits = 0;

    bool operator==(const TSampleReading&) const = default;
};

// Reads `bytes` as a file on disk (window 0) or from memory, with `read`.
TSampleReading ReadSamples(const std::vector<uint8_t>& bytes, size_t window,
                           const std::function<int(TEyedatFile&, std::vector<TDataItem>&)>& read)
{
    TEyedatFile file;
    // The temporary folder lives until the reading is taken, so even a reading from memory keeps
    // the same setup.
    TTempDir dir;
    dir.Write("s.eyd", bytes);
    // Window 0 reads from disk, and any other value reads the same bytes from memory through that
    // window.
    const int opened =
        window == 0 ? EyedatOpen(dir.File("s.eyd"), file) : EyedatOpenBytes("s.eyd", bytes, file, window);
    EXPECT_EQ(opened, EYEDAT_OK);
    TSampleReading reading;
    reading.code = read(file, reading.samples);
    reading.counter = file.sample_counter;
    reading.currentByte = file.current_byte;
    reading.usedBits = file.used_bits;
    // The file's state is copied before closing, since it is compared afterwards.
    EyedatClose(file);
    return reading;
}

int SamplesRecordByRecord(TEyedatFile& file, std::vector<TDataItem>& samples)
{
    TEyedatRecord record;
    int code;
    // Builds each sample from the vertical, horizontal and pupil fields, cut to 16, 16 and 8 bits
    // and taken as signed, and stops at the first code other than EYEDAT_OK.
    while ((code = EyedatReadRecord(file, record)) == EYEDAT_OK)
        samples.push_back({int16_t(uint16_t(record.vert_eye_pos)), int16_t(uint16_t(record.horz_eye_pos)),
                           int8_t(uint8_t(record.pupil_diameter))});
    return code;
}

// Whatever the layout, the read window and the damage, reading the samples in
// bulk gives what reading record by record gives, and leaves the reader alike.
TEST(EyedatReader, SamplesInBulkAgreeWithRecordByRecord)
{
    const std::vector<std::pair<const char*, const char*>> layouts[] = {
        {{"HORZ_EYE_POS", "EVMWORD"},
         {"VERT_EYE_POS", "EVMWORD"},
         {"PUPIL_DIAMETER", "BYTE"},
         {"EXTERNAL_DATA", "WORD"},
         {"MARK_FLAGS", "BYTE"}},
        {{"VERT_EYE_POS", "WORD"}, {"HORZ_EYE_POS", "WORD"}, {"PUPIL_DIAMETER", "WORD"}}, // 56 bits
        {{"LPUPIL_DIAMETER", "WORD"}, {"VERT_EYE_POS", "WORD"}, {"HORZ_EYE_POS", "BYTE"}, {"POG_MAGNITUDE", "EVMWORD"}},
        {{"HORZ_EYE_POS", "EVMWORD"}, {"LPUPIL_DIAMETER", "BYTE"}, {"PUPIL_DIAMETER", "BYTE"}},
        {},
        {{"SCENE_NUMBER", "LONGWRD"},
         {"HORZ_EYE_POS", "LONGWRD"},
         {"VERT_EYE_POS", "EVMWORD"},
         {"PUPIL_DIAMETER", "BYTE"},
         {"EXTERNAL_DATA", "LONGWRD"},
         {"MARK_FLAGS", "EVMWORD"},
         {"MHT_ROLL", "WORD"},
         {"RPUPIL_DIAMETER", "BYTE"},
         {"VEYE_POS_WRT_HD", "LONGWRD"}},
    };
    for (size_t layout = 0; layout < std::size(layouts); ++layout) {
        const TEyedatWriter whole = MixedRecording(layouts[layout], 2000);
        TEyedatWriter startedTwice = whole;
        // Record 1234 is 34 records into its segment, so bit 7 starts a segment while another is
        // open.
        startedTwice.Records[1234].status |= 0x80;
        TEyedatWriter outsideASegment = whole;
        // Record 1200 (1200 = 30 × 40) would start a segment; with bit 7 gone, it follows a
        // segment end and lies outside any segment.
        outsideASegment.Records[1200].status = 0x01;
        // The whole recording, two truncated versions and the two rule breakers, each read through
        // every window in both ways.
        const std::vector<uint8_t> variants[] = {whole.Bytes(), CutData(whole, 1), CutData(whole, 5),
                                                 startedTwice.Bytes(), outsideASegment.Bytes()};
        for (size_t variant = 0; variant < std::size(variants); ++variant)
            for (size_t window : {0, 1, 9, 50, 333}) {
                SCOPED_TRACE(testing::Message()
                             << "layout " << layout << ", variant " << variant << ", window " << window);
                const TSampleReading expected = ReadSamples(variants[variant], window, SamplesRecordByRecord);
                const TSampleReading bulk = ReadSamples(variants[variant], window, EyedatReadSamples);
                EXPECT_EQ(bulk.code, expected.code);
                EXPECT_EQ(bulk.samples.size(), expected.samples.size());
                EXPECT_TRUE(bulk == expected);
            }
        // The codes each variant ends with, in variant order, checked once from disk for each
        // layout.
        const int endCodes[] = {EYEDAT_END_OF_DATA, EYEDAT_READ_ERROR, EYEDAT_READ_ERROR, EYEDAT_SEGMENT_OPEN,
                                EYEDAT_NO_SEGMENT};
        for (size_t variant = 0; variant < std::size(variants); ++variant)
            EXPECT_EQ(ReadSamples(variants[variant], 0, EyedatReadSamples).code, endCodes[variant]) << layout;
    }
}

// Room reserved from the file's size holds every record, and no more than the
// records of the common layout need.
TEST(EyedatReader, MostRecordsLeftBoundsTheRecords)
{
    TEyedatWriter writer = TEyedatWriter::ThreeItems(60);
    writer.AddSegment(std::vector<TSample>(1001, {1, 2, 3}));
    TEyedatFile file;
    // A 64-byte window reads from memory.
    ASSERT_EQ(EyedatOpenBytes("m.eyd", writer.Bytes(), file, 64), EYEDAT_OK);
    // With every record the same size, the bound is exact: all 1001 records before reading, and
    // 1001 − 500 = 501 after reading 500.
    EXPECT_EQ(EyedatMostRecordsLeft(file), 1001u);
    TEyedatRecord record;
    for (int i = 0; i < 500; ++i)
        ASSERT_EQ(EyedatReadRecord(file, record), EYEDAT_OK);
    EXPECT_EQ(EyedatMostRecordsLeft(file), 501u);

    const std::vector<uint8_t> mixed =
        MixedRecording({{"HORZ_EYE_POS", "WORD"}, {"MARK_FLAGS", "LONGWRD"}}, 777).Bytes();
    ASSERT_EQ(EyedatOpenBytes("m.eyd", mixed, file), EYEDAT_OK);
    // Optional parts make record sizes vary, so here the bound only has to cover all 777 records.
    EXPECT_GE(EyedatMostRecordsLeft(file), 777u);
}

struct THeaderCase
{
    const char* name;
    std::function<void(TEyedatWriter&)> change;
    int code;
    // Optional; when present, it checks the fields parsed from the changed header.
    std::function<void(const TEyedatFile&)> check = nullptr;
};

std::ostream& operator<<(std::ostream& out, const THeaderCase& c)
{
    return out << c.name;
}

class EyedatReaderHeader : public testing::TestWithParam<THeaderCase>
{
};

TEST_P(EyedatReaderHeader, OpensWithItsCode)
{
    TEyedatWriter writer = OneSegment();
    // Each case changes one part of a regular one-segment recording before it is written to disk.
    GetParam().change(writer);
    TTempDir dir;
    dir.Write("h.eyd", writer.Bytes());
    TEyedatFile file;
    EXPECT_EQ(EyedatOpen(dir.File("h.eyd"), file), GetParam().code);
    if (GetParam().check)
        GetParam().check(file);
    // Called even when opening failed.
    EyedatClose(file);
}

void ExpectDecemberDate(const TEyedatFile& file)
{
    EXPECT_STREQ(file.date_word, "December");
    EXPECT_EQ(file.date_day, 15);
    EXPECT_EQ(file.date_year, 2026);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, EyedatReaderHeader,
    testing::Values(
        THeaderCase{"regular", [](TEyedatWriter&) {}, EYEDAT_OK,
                    [](const TEyedatFile& f) {
                        // The time check below folds hours, minutes and seconds into one number,
                        // so 12:34:56 compares as 123456.
                        EXPECT_STREQ(f.version, "1.10");
                        ExpectDecemberDate(f);
                        EXPECT_EQ(f.time_hours * 10000 + f.time_minutes * 100 + f.time_seconds, 123456);
                        EXPECT_EQ(f.time_fraction, 78);
                        EXPECT_STREQ(f.system_word, "ETS");
                        EXPECT_EQ(f.sample_rate, 60);
                        EXPECT_EQ(f.header_block[0], uint8_t(608));
                        EXPECT_EQ(f.user_segments, 1);
                    }},
        THeaderCase{"zero_bytes_between_fields", [](TEyedatWriter& w) { w.Filler = '\0'; }, EYEDAT_OK},
        THeaderCase{"legacy", [](TEyedatWriter& w) { w.UseLegacyHeader(); }, EYEDAT_OK,
                    [](const TEyedatFile& f) {
                        // A legacy header keeps its version word and still yields the date.
                        EXPECT_STREQ(f.version, "210");
                        ExpectDecemberDate(f);
                    }},
        THeaderCase{"legacy_without_its_words", [](TEyedatWriter& w) { w.Identification = "210"; }, EYEDAT_BAD_DATE},
        THeaderCase{"first_word_unknown", [](TEyedatWriter& w) { w.Identification = "ANYTHING 1.0 May 1, 2000"; },
                    EYEDAT_OK,
                    [](const TEyedatFile& f) {
                        // An unknown first word is kept as the version, and the date is left
                        // unparsed.
                        EXPECT_STREQ(f.version, "ANYTHING");
                        EXPECT_STREQ(f.date_word, "");
                    }},
        THeaderCase{"blank_before_the_comma",
                    [](TEyedatWriter& w) { w.Identification = "EYEDAT 1.10 December 15 , 2026"; }, EYEDAT_BAD_DATE},
        THeaderCase{"version_longer_than_its_field",
                    [](TEyedatWriter& w) { w.Identification = "EYEDAT 0123456789AB May 1, 2"; }, EYEDAT_OK,
                    [](const TEyedatFile& f) {
                        // The version keeps its first 9 characters, and parsing goes on with the
                        // date word.
                        EXPECT_STREQ(f.version, "012345678");
                        EXPECT_STREQ(f.date_word, "May");
                    }},
        THeaderCase{"date_word_longer_than_its_field",
                    [](TEyedatWriter& w) { w.Identification = "EYEDAT 1 ABCDEFGHIJKLMNOPQRSTUVW 1,2"; }, EYEDAT_OK,
                    [](const TEyedatFile& f) {
                        // The date word keeps its first 21 characters, and the year still parses
                        // from "1,2".
                        EXPECT_STREQ(f.date_word, "ABCDEFGHIJKLMNOPQRSTU");
                        EXPECT_EQ(f.date_year, 2);
                    }},
        THeaderCase{"time_without_seconds", [](TEyedatWriter& w) { w.Time = "12:34"; }, EYEDAT_READ_ERROR},
        THeaderCase{"time_without_fraction", [](TEyedatWriter& w) { w.Time = "12:34:56"; }, EYEDAT_OK},
        THeaderCase{"rate_glued_to_hz", [](TEyedatWriter& w) { w.SystemAndRate = "EYEHEAD 250Hz"; }, EYEDAT_OK,
                    [](const TEyedatFile& f) { EXPECT_EQ(f.sample_rate, 250); }},
        THeaderCase{"misspelt_keywords",
                    [](TEyedatWriter& w) {
                        // The number before a misspelt keyword still counts; the keywords
                        // themselves are not checked.
                        w.SystemAndRate = "-17 60 Hx";
                        w.UserSegments = "1 USER SEGMNETS";
                    },
                    EYEDAT_OK},
        THeaderCase{"long_numeric_system_word", [](TEyedatWriter& w) { w.SystemAndRate = "0000000000042 60 Hz"; },
                    EYEDAT_OK, [](const TEyedatFile& f) { EXPECT_STREQ(f.system_word, "000000000"); }},
        THeaderCase{"rate_missing", [](TEyedatWriter& w) { w.SystemAndRate = "ETS Hz"; }, EYEDAT_READ_ERROR},
        THeaderCase{"item_count_missing", [](TEyedatWriter& w) { w.ItemField = "DATA ITEMS"; }, EYEDAT_READ_ERROR},
        THeaderCase{"type_dword", [](TEyedatWriter& w) { w.Declare("MHT_ROLL", "DWORD"); }, EYEDAT_READ_ERROR},
        THeaderCase{"name_in_lower_case", [](TEyedatWriter& w) { w.Declare("mht_roll", "WORD"); }, EYEDAT_READ_ERROR},
        THeaderCase{"fewer_than_20_slots", [](TEyedatWriter& w) { w.ItemField = "1 DATA ITEMS HORZ_EYE_POS WORD"; },
                    EYEDAT_READ_ERROR},
        THeaderCase{"item_declared_twice", [](TEyedatWriter& w) { w.Declare("HORZ_EYE_POS", "LONGWRD"); }, EYEDAT_OK,
                    [](const TEyedatFile& f) {
                        // A second declaration sets the item's width to 32 and fills a fourth slot
                        // with code 2, while the first slot keeps width 10.
                        EXPECT_EQ(f.item_width[2], 32);
                        EXPECT_EQ(f.slots[0].width, 10);
                        EXPECT_EQ(f.slots[3].code, 2);
                    }},
        THeaderCase{"segment_count_missing", [](TEyedatWriter& w) { w.MinuteSegments = "MINUTE SEGMENTS"; },
                    EYEDAT_READ_ERROR},
        THeaderCase{"kind_255_entry",
                    [](TEyedatWriter& w) {
                        // A kind 255 entry gives a start sample and an extra value, and the end
                        // marker still follows it.
                        w.Directory[0] = {255, 40, 7};
                    },
                    EYEDAT_OK,
                    [](const TEyedatFile& f) {
                        EXPECT_EQ(f.directory[0].start_sample, 40);
                        EXPECT_EQ(f.directory[0].extra, 7u);
                        EXPECT_EQ(f.directory[1].kind, 253);
                    }}));

TEST(EyedatReader, FilesCutShortGiveAReadError)
{
    const std::vector<uint8_t> whole = OneSegment().Bytes();
    // Empty, inside the header text, inside the header block, inside a
    // directory field just after its first byte and inside the second field.
    for (size_t length : {0, 30, 700, 876, 881}) {
        // Each prefix of a valid recording must fail while opening, not on a later read.
        const TReading reading = ReadRecording(std::vector<uint8_t>(whole.begin(), whole.begin() + long(length)));
        EXPECT_EQ(reading.openCode, EYEDAT_READ_ERROR) << length;
    }
}

TEST(EyedatReader, SystemWordThatIsNoNumberRaisesTheConversionError)
{
    // Words such as ETS and EYEHEAD pass in other cases, but these do not. The last one is a
    // string of digits beyond the range of a 32-bit int.
    for (const std::string word : {"ABC", "EYEHEAD12", "12x", "99999999999"}) {
        TEyedatWriter writer = OneSegment();
        writer.SystemAndRate = word + " 60 Hz";
        TEyedatFile file;
        try {
            // The conversion error leaves the open as an exception, not as a return code.
            EyedatOpenBytes("s.eyd", writer.Bytes(), file);
            ADD_FAILURE() << word << " was accepted";
        } catch (const EConvertError& error) {
            // The quotes around the word are doubled in the message.
            EXPECT_EQ(std::string(error.what()), "''" + word + "'' is not a valid integer value");
        }
    }
}

TEST(EyedatReader, FilesThatCannotBeOpened)
{
    TTempDir dir;
    // A named pipe with no writer, made without opening it, so the test cannot block.
    ASSERT_EQ(mkfifo(dir.File("pipe.eyd").c_str(), 0600), 0);
    dir.Write("plain.eyd", std::vector<uint8_t>{1, 2, 3});
    // A missing file, a folder, a pipe nobody writes to, a device that never
    // ends and a file taken for a folder, each with the reason the user sees.
    const std::pair<std::string, std::string> cases[] = {
        {dir.File("missing.eyd"), "No such file or directory"}, {dir.File(""), "It is a folder"},
        {dir.File("pipe.eyd"), "It is not a regular file"},     {"/dev/zero", "It is not a regular file"},
        {dir.File("plain.eyd") + "/x.eyd", "Not a directory"},
    };
    // Each case's File("") names the folder itself.
    for (const auto& [name, reason] : cases) {
        TEyedatFile file;
        EXPECT_EQ(EyedatOpen(name, file), EYEDAT_CANNOT_OPEN) << name;
        // Closing after a failed open must leave open_failure readable.
        EyedatClose(file);
        EXPECT_EQ(file.open_failure, reason) << name;
    }
}

TEST(EyedatReader, ErrorCodesBecomeTheirMessages)
{
    const std::pair<int, std::string> cases[] = {
        {EYEDAT_READ_ERROR, "Error when reading a file my file.eyd. The header or the segment directory cannot be read."},
        {EYEDAT_CANNOT_OPEN, "Error: Cannot open file my file.eyd."},
        {EYEDAT_SEGMENT_OPEN, "Error when reading a file my file.eyd. A record starts a segment while another is open."},
        {EYEDAT_NO_SEGMENT, "Error when reading a file my file.eyd. A record lies outside any segment."},
        {EYEDAT_BAD_DATE, "Error when reading a file my file.eyd. The date in the header lacks its day or its year."},
        {EYEDAT_END_OF_DATA, "Error: Unknown error code: -21."},
    };
    // EYEDAT_END_OF_DATA is not an error, so it gets the unknown-code message carrying its number.
    for (const auto& [code, message] : cases) {
        try {
            RaiseEyedatError("my file.eyd", code);
        } catch (const std::runtime_error& error) {
            EXPECT_EQ(std::string(error.what()), message);
        }
    }
    try {
        // A reason given is appended after the file name and ends with its own full stop.
        RaiseEyedatError("my file.eyd", EYEDAT_CANNOT_OPEN, "It is a folder");
    } catch (const std::runtime_error& error) {
        EXPECT_EQ(std::string(error.what()), "Error: Cannot open file my file.eyd. It is a folder.");
    }
}

// Commands show "Error: " before a message, once, also before the reader's
// messages that carry it themselves.
TEST(EyedatReader, ErrorLineSaysErrorOnce)
{
    const std::pair<std::string, std::string> cases[] = {
        {"Failed to create AVI video file", "Error: Failed to create AVI video file"},
        {"Error: Cannot open file a.eyd.", "Error: Cannot open file a.eyd."},
        {"Error when reading a file a.eyd.", "Error: Error when reading a file a.eyd."},
        {"", "Error: "},
    };
    // Only a message already starting with "Error: " is left as it is. "Error when" lacks the
    // colon, so it still gets the prefix, and an empty message becomes the prefix alone.
    for (const auto& [message, line] : cases)
        EXPECT_EQ(ErrorLine(message), line) << message;
}

} // namespace
