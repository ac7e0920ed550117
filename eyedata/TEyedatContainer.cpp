#include "eyedata/TEyedatContainer.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <stdexcept>
#include <sys/mman.h>
#include <unistd.h>

#include "eyedata/EyedatReader.h"

namespace {

// The file is closed before anything leaves Open, whichever way it leaves.
struct TFileCloser
{
    TEyedatFile& file;
    ~TFileCloser() { EyedatClose(file); }
};

constexpr uintptr_t HugePage = uintptr_t(2) << 20;

// Offers the block's whole 2 MiB stretches to the kernel for huge pages, and
// faults in the small pages before the first stretch in one go, which takes
// about half as long as faulting them one at a time.
void AdviseHugePages(const void* data, size_t bytes)
{
    const uintptr_t first = (uintptr_t(data) + HugePage - 1) & ~(HugePage - 1);
    const uintptr_t last = (uintptr_t(data) + bytes) & ~(HugePage - 1);
    if (first >= last)
        return;
    madvise(reinterpret_cast<void*>(first), last - first, MADV_HUGEPAGE);
    const uintptr_t start = uintptr_t(data) & ~(uintptr_t(sysconf(_SC_PAGESIZE)) - 1);
    madvise(reinterpret_cast<void*>(start), first - start, MADV_POPULATE_WRITE);
}

// Room for `count` samples. A long recording's samples fill tens of megabytes
// in one go, and faulted in 4 KiB pages they cost more than their decoding; so
// the block is offered for huge pages, and it reaches a stretch past the last
// sample, so that the stretch it ends in is a whole one too.
void ReserveSamples(std::vector<TDataItem>& samples, size_t count)
{
    if (count * sizeof(TDataItem) < HugePage) {
        samples.reserve(count);
        return;
    }
    samples.reserve(count + HugePage / sizeof(TDataItem) + 1);
    AdviseHugePages(samples.data(), samples.capacity() * sizeof(TDataItem));
}

int16_t ScaledPosition(int16_t position, double factor)
{
    return int16_t(uint16_t(std::llrint(position * factor)));
}

} // namespace

TCustomEyedatContainer::~TCustomEyedatContainer()
{
    Close();
}

void TCustomEyedatContainer::Open(const std::string& szFilename)
{
    TEyedatFile file;
    TFileCloser closer{file};
    ReadOpened(file, EyedatOpen(szFilename, file), szFilename);
}

void TCustomEyedatContainer::OpenBytes(const std::string& name, std::vector<uint8_t> bytes)
{
    TEyedatFile file;
    TFileCloser closer{file};
    ReadOpened(file, EyedatOpenBytes(name, std::move(bytes), file), name);
}

void TCustomEyedatContainer::ReadOpened(TEyedatFile& file, int opened, const std::string& szFilename)
{
    if (opened != EYEDAT_OK) {
        EyedatClose(file);
        RaiseEyedatError(szFilename, opened, opened == EYEDAT_CANNOT_OPEN ? file.open_failure : file.failure);
    }
    SetSampleRate(file.sample_rate, szFilename);

    std::vector<TDataItem> samples;
    ReserveSamples(samples, EyedatMostRecordsLeft(file));
    const int code = EyedatReadSamples(file, samples);
    const std::string problem = code == EYEDAT_END_OF_DATA ? EyedatEarlyEnd(file, samples.size())
                                                           : EyedatDataFailure(file, code, samples.size());
    EyedatClose(file);
    if (code != EYEDAT_END_OF_DATA)
        RaiseEyedatError(szFilename, code, problem);
    TakeSamples(std::move(samples));
    FWarning = problem.empty() ? std::string() : "The recording " + szFilename + " may be damaged. " + problem;
}

void TCustomEyedatContainer::SetSampleRate(int32_t sampleRate, const std::string& szFilename)
{
    FFPS = int16_t(uint16_t(uint32_t(sampleRate)));
    if (FFPS == 0)
        throw std::runtime_error("Division by zero: the sample rate of " + szFilename + " is 0 Hz.");
    FFrameRate = 1000.0 / FFPS;
    // A negative rate would give a negative period and send playback backwards
    // out of the samples; such a header cannot be read as a recording.
    if (FFPS < 0)
        RaiseEyedatError(szFilename, EYEDAT_READ_ERROR);
}

void TCustomEyedatContainer::TakeSamples(std::vector<TDataItem> samples)
{
    std::vector<TDataItem> copy;
    ReserveSamples(copy, samples.size());
    copy.assign(samples.begin(), samples.end());
    EDTData = std::move(samples);
    EDTOrigData = std::move(copy);
    FCount = int32_t(EDTData.size());
    FMaxPupil = 0;
    for (const TDataItem& item : EDTData)
        FMaxPupil = std::max(FMaxPupil, item.pupil_diameter);
    // Kept within the signed 32-bit time axis for very long recordings at low rates.
    const double duration = std::nearbyint(double(FCount) / FFPS * 1000.0);
    FDuration = int32_t(std::min(duration, double(std::numeric_limits<int32_t>::max())));
}

void TCustomEyedatContainer::Close()
{
    FWarning.clear();
    if (!Active())
        return;
    EDTData = {};
    EDTOrigData = {};
}

void TCustomEyedatContainer::ScaleEyedata(int SrcWidth, int SrcHeight, int DstWidth, int DstHeight)
{
    if (SrcWidth == 0 || SrcHeight == 0)
        throw std::runtime_error("Division by zero: the eye data's width and height must not be 0.");
    const double factorX = double(DstWidth) / SrcWidth;
    const double factorY = double(DstHeight) / SrcHeight;
    const size_t count = std::min(EDTData.size(), EDTOrigData.size());
    for (size_t i = 0; i < count; ++i) {
        EDTData[i].horz_eye_pos = ScaledPosition(EDTOrigData[i].horz_eye_pos, factorX);
        EDTData[i].vert_eye_pos = ScaledPosition(EDTOrigData[i].vert_eye_pos, factorY);
    }
}
