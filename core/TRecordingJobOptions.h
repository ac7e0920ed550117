#pragma once

#include "core/TOption.h"
#include "core/TRecordingParameters.h"

#include <QString>

#include <vector>

// What every job without a window names: the file it writes, the recording
// with its background and sizes, and the span of it to use.
struct TRecordingJobOptions
{
    // The batch list's column of the output.
    static constexpr QLatin1String OutputColumn{"output"};

    QString Output;
    TRecordingParameters Recording;
    bool SelectedRange = false;
    int RangeStart = 0; // milliseconds
    int RangeEnd = 0;

    // The options that name them, in the order of a batch list's columns:
    // the recording, `output` (its name, value, help and the message when it
    // is missing), the recording's background and sizes, and --range.
    // `recordingMissing` is said when no recording is named; `rangeHelp`
    // says what the job makes of the range's end.
    static std::vector<TOption<TRecordingJobOptions>>
    Options(TOptionDeclaration output, const QString& recordingMissing,
            const QString& rangeHelp = QStringLiteral("only this span, in milliseconds, within the\n"
                                                      "recording (default: all)"));

    bool operator==(const TRecordingJobOptions&) const = default;
};
