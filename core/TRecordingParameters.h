#pragma once

#include "core/TOption.h"

#include <QSize>
#include <QString>
#include <QStringList>

#include <vector>

// A recording's inputs: the EYEDAT file, the background chosen, the tracker's
// coordinate space and the size frames are composed at. The Open dialog holds
// them, the window's session works from a copy (so editing the dialog and
// cancelling it leaves the open recording as it was), and the command line and
// the batch list name them for each job.
struct TRecordingParameters
{
    // The largest sides the sizes take, wherever they are entered.
    static constexpr int MaxEyedatSide = 5000;
    static constexpr int MaxPlayerSide = 2000;

    QString EyedatFilename;
    bool VideoChosen = false;
    QString AVIVideoFilename;
    bool BitmapChosen = false;
    QString BitmapFilename;
    QSize EyedatSize{260, 240};
    QSize PlayerSize{640, 480};

    // The files read: the recording and its chosen background.
    QStringList Files() const
    {
        QStringList files{EyedatFilename};
        if (VideoChosen)
            files << AVIVideoFilename;
        if (BitmapChosen)
            files << BitmapFilename;
        return files;
    }

    // These parameters over a dialog's `entries`: the file of a background
    // kind they do not choose keeps the entry's text.
    TRecordingParameters Over(const TRecordingParameters& entries) const;

    // What names them on the command line and in a batch list: the recording,
    // its video or picture, and the two sizes.
    static const std::vector<TOption<TRecordingParameters>>& Options();

    bool operator==(const TRecordingParameters&) const = default;
};
