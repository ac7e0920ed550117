#pragma once

#include "core/TAoiSource.h"
#include "core/TRecordingJobOptions.h"

#include <QString>

#include <array>
#include <optional>
#include <vector>

// What one export without a window asks for.
struct TExportOptions : TRecordingJobOptions
{
    struct TQuality
    {
        const char* Name;
        int Value; // 0..10000
    };
    // The qualities offered by name, in the Save dialog and on the command line, best first.
    static constexpr std::array<TQuality, 5> Qualities{
        {{"Highest", 10000}, {"Very High", 9000}, {"High", 8000}, {"Medium", 5000}, {"Low", 2000}}};

    // The largest shift of the video against the eye data, either way: a day.
    static constexpr int MaxVideoOffset = 24 * 60 * 60 * 1000;

    int VideoOffset = 0;              // milliseconds of the video's start against the eye data
    std::optional<int> FrameRate;     // none: the settings file's
    QString Codec;                    // empty: no compression
    int Quality = Qualities[2].Value; // "High"
    bool Timecode = false;            // the time and sample number drawn into each frame
    bool Fixations = false;           // the scan path drawn over the trail
    TAoiSource Aois;                  // drawn over the trail

    // The value of a quality's name, in any case.
    static std::optional<int> QualityOf(const QString& name);

    // The options of `vistrel --export`, which are also the batch list's columns.
    static const std::vector<TOption<TExportOptions>>& Options();

    bool operator==(const TExportOptions&) const = default;
};
