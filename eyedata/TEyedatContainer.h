#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "eyedata/TDataItem.h"
#include "eyedata/TRationalRate.h"

struct TEyedatFile;

// The samples of one EYEDAT recording, as read and scaled for drawing.
class TCustomEyedatContainer
{
public:
    TCustomEyedatContainer() = default;
    virtual ~TCustomEyedatContainer();
    TCustomEyedatContainer(const TCustomEyedatContainer&) = delete;
    TCustomEyedatContainer& operator=(const TCustomEyedatContainer&) = delete;

    // Reads the whole file; throws std::runtime_error (or EConvertError for a
    // bad system word) with the user's message. The samples change only when
    // the whole file has been read.
    void Open(const std::string& szFilename);
    // As Open, over a file's bytes in memory; `name` stands for the file in messages.
    void OpenBytes(const std::string& name, std::vector<uint8_t> bytes);
    void Close();
    bool Active() const { return !EDTData.empty(); }
    // Empty unless the recording read ends before its file does, with data
    // after it: then where it ended and how many samples were read.
    const std::string& Warning() const { return FWarning; }

    // `index` must lie in 0 .. Count() - 1.
    int16_t GetVertEyePos(int index) const { return EDTData[size_t(index)].vert_eye_pos; }
    int16_t GetHorzEyePos(int index) const { return EDTData[size_t(index)].horz_eye_pos; }
    int8_t GetPupilDiameter(int index) const { return EDTData[size_t(index)].pupil_diameter; }

    // Rescales EDTData from EDTOrigData; every call starts again from the samples as read.
    void ScaleEyedata(int SrcWidth, int SrcHeight, int DstWidth, int DstHeight);

    std::vector<TDataItem> EDTOrigData;
    std::vector<TDataItem> EDTData;

protected:
    int16_t FFPS = 0;
    int32_t FDuration = 0;
    int8_t FMaxPupil = 0;
    int32_t FCount = 0;
    double FFrameRate = 0.0;
    std::string FWarning;

private:
    void ReadOpened(TEyedatFile& file, int opened, const std::string& szFilename);
    void SetSampleRate(int32_t sampleRate, const std::string& szFilename);
    void TakeSamples(std::vector<TDataItem> samples);
};

class TEyedatContainer : public TCustomEyedatContainer
{
public:
    int8_t MaxPupil() const { return FMaxPupil; }
    int32_t Count() const { return FCount; }
    int16_t FPS() const { return FFPS; }
    int32_t Duration() const { return FDuration; }
    double FrameRate() const { return FFrameRate; }
    // The samples' times: which one a moment shows and where each starts.
    TRationalRate Rate() const { return TRationalRate(FFPS); }
};
