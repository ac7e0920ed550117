#pragma once

#include "core/TExportBatchList.h"
#include "core/TPlaybackController.h"

#include <QImage>
#include <QString>

#include <memory>
#include <optional>
#include <vector>

struct TEnvironmentSettings;
class TGroupSession;
class TSwarmComposer;

// File > Open Group...: a study's list played over one scene video, every
// participant's gaze drawn as a swarm export draws it. It owns the group while
// the window plays it; the window loads the playback with its timeline and
// asks it for the picture of each time.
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

    explicit TGroupCommand(const TEnvironmentSettings& settings);
    ~TGroupCommand();

    // Asks for a list, then for the scene video unless every row names the
    // same one. None when the person cancels; throws std::runtime_error when
    // the list cannot be read.
    std::optional<TChoice> Choose();
    // Reads every recording of the choice and its video; throws std::runtime_error.
    static std::unique_ptr<TGroupSession> Read(const TChoice& choice);
    // Plays `group`, read from the list `list`, in place of any other.
    void Open(std::unique_ptr<TGroupSession> group, const QString& list);
    void Close();
    bool IsOpen() const { return FGroup != nullptr; }

    const QString& ListFile() const { return FList; }
    QSize PlayerSize() const;
    TPlaybackController::TTimeline Timeline() const;
    // The scene at `time` of the video with every participant over it.
    void Draw(QImage& picture, int time);
    // The settings' point and line sizes changed.
    void SettingsChanged();

private:
    const TEnvironmentSettings& FSettings;
    QString FList;
    std::unique_ptr<TGroupSession> FGroup;
    std::unique_ptr<TSwarmComposer> FComposer;
};
