// Opens arbitrary bytes as an EYEDAT recording and reads every record, once
// through a large read window and once through a tiny one: both must agree.
#include <cstdint>
#include <cstdlib>
#include <exception>
#include <vector>

#include "eyedata/EyedatReader.h"

namespace {

struct TOutcome {
    int openCode = 0;
    std::vector<uint32_t> values;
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
        }
    }
    EyedatClose(file);
    return outcome;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::vector<uint8_t> bytes(data, data + size);
    const TOutcome large = ReadAll(bytes, TEyedatStream::DefaultBufferSize);
    const TOutcome tiny = ReadAll(bytes, 3);
    if (large.openCode != tiny.openCode || large.endCode != tiny.endCode || large.values != tiny.values)
        std::abort();
    return 0;
}
