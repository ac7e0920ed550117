#pragma once

#include "core/TAoiSet.h"
#include "tools/TTargetPath.h"

#include <QSize>

// The demo's areas of interest over a scene of `size`: three of the cards,
// static, and the moving target, an ellipse with a keyframe every quarter
// second, as a person would set them stepping through the video.
class TDemoAois
{
public:
    static TAoiSet Make(const TTargetPath& path, QSize size);
};
