#pragma once

#include "menus/TUserDialogs.h"

#include <QComboBox>
#include <QDialog>
#include <QStringList>
#include <deque>
#include <functional>
#include <ostream>
#include <vector>

// Readable failure messages.
inline void PrintTo(const QString& text, std::ostream* out)
{
    *out << '"' << text.toStdString() << '"';
}

// Stands in for the person at the seam: records every request and answers
// file and colour requests from a queue (empty answer = cancelled).
class SeamRecorder
{
public:
    SeamRecorder();
    ~SeamRecorder();

    std::vector<TUserDialogs::Request> Requests;
    std::deque<QString> Answers;

    QStringList Messages() const;
};

// Shows `dialog` modally, runs `actions` inside its loop once it is active,
// and returns its result. A dialog the actions leave open is reported as
// StillOpen and closed.
inline constexpr int StillOpen = -1;
int ExecWith(QDialog& dialog, const std::function<void()>& actions);

// Picks a list entry with the arrow keys, as a user can on a closed list.
void Choose(QComboBox& combo, const QString& text);
