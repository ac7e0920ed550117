#pragma once

#include "player/TPlayerTypes.h"

#include <QPoint>
#include <QSize>
#include <QString>
#include <array>
#include <optional>

// The rules of full screen and of the preset picture sizes, free of any window.
class TWindowMode
{
public:
    // One item of the "&Resolution" submenu; its tag is its place in the list.
    struct TResolution
    {
        const char* Caption;
        QSize Size;
    };
    static const std::array<TResolution, 5>& Resolutions();
    // The size of a tag; none outside 0..4.
    static std::optional<QSize> ResolutionSize(int tag);

    // How to size the window so that the picture control is `wanted`: maximise
    // when either side reaches the screen's, else the outer size that keeps the
    // present difference between the window and the picture control.
    struct TSizing
    {
        bool Maximise = false;
        QSize WindowSize;
        bool operator==(const TSizing&) const = default;
    };
    static TSizing PlayerSizing(QSize wanted, QSize screen, QSize window, QSize pictureControl);

    // What is shown in each mode.
    struct TLayout
    {
        QString FullscreenCaption;
        bool Borderless = false;
        int MenuBarHeight = 26;
        bool MenuRootsVisible = true;
        bool ScreenPanelBorder = true;
        bool Maximised = false;
        bool ActionToolBarVisible = true;
        bool StatusBarVisible = true;
        bool ControlsPanelVisible = true;
        bool operator==(const TLayout&) const = default;
    };
    static TLayout Layout(bool fullScreen);

    // Kept on entering full screen to put the window back on leaving it.
    static TScreenSettings Remember(QPoint windowPosition, QSize pictureControl);
};
