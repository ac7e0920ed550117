#pragma once

#include "core/TFrameComposer.h"

#include <QImage>

class QAction;
class TAoiCommand;
class TImage32;
class TRecordingSession;
struct TEnvironmentSettings;

// The open recording's picture as the window shows it: its background and
// gaze composed with the settings in force, the scan path while Show
// Fixations is checked and the areas of interest shown, and the pupil's
// diameter beside the transport buttons.
class TRecordingPicture
{
public:
    TRecordingPicture(const TRecordingSession& session, const TEnvironmentSettings& settings,
                      const QAction& showFixations, const TAoiCommand& aois, TImage32& diameterControl);

    TCompositionInput CompositionInput() const;
    void DrawBackground(QImage& picture, int frame);
    void DrawEyedat(QImage& picture, int index, bool drawPupil);
    // The video or picture's `frame` with the sample `index` over it.
    void DrawFrame(QImage& picture, int frame, int index);
    // The moment at `time`, its sample `index`, with the video `videoOffset` ms against the eye data.
    void Draw(QImage& picture, int time, int index, int videoOffset);
    // No recording: the diameter control shows `colour` alone.
    void ClearDiameter(const QColor& colour);

private:
    void ShowDiameterImage();

    const TRecordingSession& FSession;
    const TEnvironmentSettings& FSettings;
    const QAction& FShowFixations;
    const TAoiCommand& FAois;
    TImage32& FDiameterControl;
    TFrameComposer FComposer;
    QImage FDiameterBmp{22, 22, QImage::Format_RGB32};
};
