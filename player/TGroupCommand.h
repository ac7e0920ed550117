#pragma once

#include "core/TExportBatchList.h"
#include "core/TPlaybackController.h"
#include "core/TRecordingParameters.h"

#include <QImage>
#include <QString>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

struct TEnvironmentSettings;
class TGroupSession;
class TImage32;
class TSwarmComposer;

// File > Open Group...: a study's list played over one scene video, every
// participant's gaze drawn as a swarm export draws it. It owns the group while
// the window plays it; the window loads the playback with its timeline and
// has it show the picture of each time.
class TGroupCommand
{
public:
    // What a person picked: the list's rows and the scene video.
    struct TChoice
    {
        QString List;
        std::vector<TExportBatchList::TRow> Rows;
        QString Video;
    };

    // The group's pictures are shown in `pictureControl`.
    TGroupCommand(const TEnvironmentSettings& settings, TImage32& pictureControl);
    ~TGroupCommand();

    // Asks for a group and reads it; only then `closeOpen` closes what the
    // window has open and the group takes its place. Shows what fails; true
    // when the group is open.
    bool Execute(const std::function<void()>& closeOpen);

    void Close();
    bool IsOpen() const { return FGroup != nullptr; }

    const QString& ListFile() const { return FList; }
    // What the window shows of the group as it would of a recording: the
    // list's name in place of the recording's, and its player size.
    TRecordingParameters Shown() const;
    TPlaybackController::TTimeline Timeline() const;
    // Draws into `picture` the scene at `time` of the video with every
    // participant over it, and shows it.
    void Show(QImage& picture, int time);
    // The settings' point and line sizes changed.
    void SettingsChanged();

private:
    // Asks for a list, then for the scene video unless every row names the
    // same one. None when the person cancels; throws std::runtime_error when
    // the list cannot be read.
    std::optional<TChoice> Choose();
    // Reads every recording of the choice and its video; throws std::runtime_error.
    static std::unique_ptr<TGroupSession> Read(const TChoice& choice);
    // Plays `group`, read from the list `list`, in place of any other.
    void Open(std::unique_ptr<TGroupSession> group, const QString& list);
    void Draw(QImage& picture, int time);

    const TEnvironmentSettings& FSettings;
    TImage32& FPictureControl;
    QString FList;
    std::unique_ptr<TGroupSession> FGroup;
    std::unique_ptr<TSwarmComposer> FComposer;
};
