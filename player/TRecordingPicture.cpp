/*
 * Draws recording frames into a QImage through FComposer, rebuilding the composition input from
 * the session, the settings, the Show Fixations check and the shown areas at each call, so a
 * change takes effect at the next draw. Every eye-data draw also refreshes the pupil-diameter
 * bitmap and hands it to the diameter control.
 */
#include "player/TRecordingPicture.h"

#include "core/TRecordingSession.h"
#include "player/TAoiCommand.h"
#include "player/TImage32.h"

#include <QAction>

TRecordingPicture::TRecordingPicture(const TRecordingSession& session, const TEnvironmentSettings& settings,
                                     const QAction& showFixations, const TAoiCommand& aois, TImage32& diameterControl)
    : FSession(session), FSettings(settings), FShowFixations(showFixations), FAois(aois),
      FDiameterControl(diameterControl)
{
}

TCompositionInput TRecordingPicture::CompositionInput() const
{
    TCompositionInput input = FSession.CompositionInput(FSettings, FShowFixations.isChecked());
    input.Aois = FAois.Shown();
    return input;
}

void TRecordingPicture::DrawBackground(QImage& picture, int frame)
{
    FComposer.DrawBackground(picture, frame, CompositionInput());
}

void TRecordingPicture::DrawEyedat(QImage& picture, int index, bool drawPupil)
{
    FComposer.DrawEyedat(picture, index, CompositionInput(), &FDiameterBmp, drawPupil);
    ShowDiameterImage();
}

void TRecordingPicture::DrawFrame(QImage& picture, int frame, int index)
{
    // The background goes first, so the eye data is drawn over it.
    DrawBackground(picture, frame);
    DrawEyedat(picture, index, true);
}

void TRecordingPicture::Draw(QImage& picture, int time, int index, int videoOffset)
{
    // The session turns the time into a video frame, with the offset applied.
    DrawFrame(picture, FSession.VideoFrameAt(time, videoOffset), index);
}

void TRecordingPicture::ClearDiameter(const QColor& colour)
{
    FDiameterBmp.fill(colour);
    ShowDiameterImage();
}

void TRecordingPicture::ShowDiameterImage()
{
    FDiameterControl.SetBitmap(FDiameterBmp);
}
