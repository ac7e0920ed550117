/*
 * Builds the small pieces the area tests need: Box and Polygon make outlines, Static and Moving
 * wrap them in named areas, SetOf gathers areas into a set, and TAoiRecording writes a scripted
 * gaze into its own temporary folder and opens it through a session.
 */
#include "tests/aoi/AoiFixtures.h"

#include "core/TRecordingParameters.h"

TAoiOutline Box(TAoiShape shape, double left, double top, double right, double bottom)
{
    // A box outline is kept as two corner points, the first given pair and then the second.
    return TAoiOutline(shape, {QPointF(left, top), QPointF(right, bottom)});
}

TAoiOutline Polygon(std::initializer_list<QPointF> points)
{
    return TAoiOutline(TAoiShape::Polygon, points);
}

TAoi Static(const QString& name, const TAoiOutline& outline, const QColor& color)
{
    return TAoi(name, color, outline);
}

TAoi Moving(const QString& name, std::initializer_list<std::pair<double, TAoiOutline>> keyframes, bool hold)
{
    std::vector<TAoi::TKeyframe> keys;
    for (const auto& [time, outline] : keyframes)
        keys.push_back({time, outline, {}});
    return TAoi(name, QColor(0, 128, 255), std::move(keys), hold);
}

TAoiSet SetOf(std::initializer_list<TAoi> aois)
{
    TAoiSet set;
    for (const TAoi& aoi : aois)
        set.Add(aoi);
    return set;
}

TAoiRecording::TAoiRecording(const TGazeScript& gaze, int samplesPerSecond, QSize eyedataSize, QSize playerSize)
{
    TRecordingParameters recording;
    recording.EyedatFilename = FDir.filePath("gaze.eyd");
    recording.EyedatSize = eyedataSize;
    recording.PlayerSize = playerSize;
    // The gaze is written to the file first, so the session's OpenEyedata finds it under the name
    // the parameters give.
    gaze.Save(recording.EyedatFilename.toStdString(), samplesPerSecond);
    FSession.SetParameters(recording);
    FSession.OpenEyedata();
}
