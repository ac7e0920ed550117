// Opens arbitrary bytes as an EYEDAT recording and reads every record, once
// through a large read window and once through a tiny one: both must agree.
// The container then takes the same bytes, must hold the samples of the records
// read, scales them and gives its figures.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <exception>
#include <utility>
#include <vector>

#include "eyedata/EyedatReader.h"
#include "eyedata/TEyedatContainer.h"

namespace {

struct TOutcome
{
    int openCode = 0;
    std::vector<uint32_t> values;
    std::vector<TDataItem> samples;
    int endCode = 0;
};

TOutcome ReadAll(const std::vector<uint8_t>& bytes, size_t window)
{
    TOutcome outcome;
    TEyedatFile file;
    try {
        outcome.openCode = EyedatOpenBytes("fuzz.eyd", bytes, file, window);
    } catch (const std::exception&) {
        outcome.openCode = 1;
    }
    if (outcome.openCode == EYEDAT_OK) {
        TEyedatRecord record;
        while ((outcome.endCode = EyedatReadRecord(file, record)) == EYEDAT_OK) {
            outcome.values.push_back(uint32_t(record.sample_number));
            outcome.values.push_back(record.horz_eye_pos ^ record.vert_eye_pos ^ record.pupil_diameter ^
                                     record.mht_roll ^ record.external_data ^ record.mark_flags);
            outcome.samples.push_back({int16_t(uint16_t(record.vert_eye_pos)), int16_t(uint16_t(record.horz_eye_pos)),
                                       int8_t(uint8_t(record.pupil_diameter))});
        }
    }
    EyedatClose(file);
    return outcome;
}

// Whatever the samples, scaling stays within them and the figures agree with them.
void DriveContainer(const std::vector<uint8_t>& bytes, const TOutcome& read)
{
    TEyedatContainer container;
    try {
        container.OpenBytes("fuzz.eyd", bytes);
    } catch (const std::exception&) {
        return;
    }
    if (read.openCode != EYEDAT_OK || container.Count() != int32_t(read.values.size() / 2) ||
        container.EDTOrigData != read.samples)
        std::abort();
    int8_t maxPupil = 0;
    for (int i = 0; i < container.Count(); ++i)
        maxPupil = std::max(maxPupil, container.GetPupilDiameter(i));
    if (maxPupil != container.MaxPupil() || container.Duration() < 0)
        std::abort();
    for (const auto& [from, to] : {std::pair{260, 640}, {1, 32767}, {-7, 3}, {32767, 1}}) {
        container.ScaleEyedata(from, from, to, to);
        if (container.EDTData.size() != container.EDTOrigData.size())
            std::abort();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::vector<uint8_t> bytes(data, data + size);
    const TOutcome large = ReadAll(bytes, TEyedatStream::DefaultBufferSize);
    const TOutcome tiny = ReadAll(bytes, 3);
    if (large.openCode != tiny.openCode || large.endCode != tiny.endCode || large.values != tiny.values)
        std::abort();
    DriveContainer(bytes, large);
    return 0;
}
