#pragma once

#include <QSize>
#include <QString>

#include <optional>
#include <utility>

// The values an export takes as text, read the same way whether they come
// from the command line or from a cell of a batch list. `subject` starts the
// message of a refusal ("--fps", or where in the list the cell is); each
// reader throws std::runtime_error with that message.
class TExportOptionParser
{
public:
    static int FrameRate(const QString& subject, const QString& text);
    // START-END in milliseconds, START before END.
    static std::pair<int, int> Range(const QString& subject, const QString& text);
    static QString Codec(const QString& subject, const QString& text);
    static int Quality(const QString& subject, const QString& text);
    static QSize EyedatSize(const QString& subject, const QString& text);
    static QSize PlayerSize(const QString& subject, const QString& text);

    // The Save dialog's quality names, in any case: "Highest" 10000 ... "Low" 2000.
    static std::optional<int> QualityOf(const QString& name);

private:
    static QSize Size(const QString& subject, const QString& text, int maxSide);
};
