#pragma once

#include "tests/support/TGazeScript.h"
#include "tests/video/AviFixtures.h"

#include <QString>

// Three participants over one grey scene of 3 s at 25 frames a second, the
// tracker's space and the picture both 320 x 240, each resting at one place,
// then moving to another:
// - Anna, 100 Hz, with the video: (100, 100) for 1 s, then (220, 100) for 2 s;
// - Ben, 50 Hz, the video starting 500 ms into his eye data: (100, 160) for 1 s,
//   then (220, 160) for 2 s, so he moves at 500 ms of the video;
// - carl (no name given), 100 Hz, the video starting 300 ms before his eye
//   data: (280, 210) for 1 s, a blink of 200 ms, then (280, 210) again.
class GroupFixtures : public AviFixtures
{
public:
    static constexpr int Width = 320;
    static constexpr int Height = 240;
    static constexpr int SceneMs = 3000;

    GroupFixtures()
    {
        TGazeScript().Fixate(100, 100, 100, 0, 0).Fixate(220, 100, 200, 0, 0).Save(Path("anna.eyd").toStdString(),
                                                                                 100);
        TGazeScript().Fixate(100, 160, 50, 0, 0).Fixate(220, 160, 100, 0, 0).Save(Path("ben.eyd").toStdString(), 50);
        TGazeScript().Fixate(280, 210, 100, 0, 0).Blink(20).Fixate(280, 210, 100, 0, 0).Save(
            Path("carl.eyd").toStdString(), 100);
        List = WriteBytes("list.csv", "recording,name,video_offset_ms,eyedat_size\n"
                                      "anna.eyd,Anna,0,320x240\n"
                                      "ben.eyd,Ben,500,320x240\n"
                                      "carl.eyd,,-300,320x240\n");
        // From the ffmpeg tool, as a scene camera's file comes from elsewhere.
        Scene = MakeWithFfmpeg("scene.avi", {"-f", "lavfi", "-i", "color=c=0x808080:size=320x240:rate=25:duration=3",
                                             "-c:v", "mjpeg", "-q:v", "2"});
    }

    QString List;
    QString Scene;
};
