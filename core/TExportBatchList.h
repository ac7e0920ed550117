#pragma once

#include "core/TExportOptions.h"
#include "core/TStudyColumns.h"

#include <QDir>
#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

// A study's recordings, one row of a CSV list each: what the export of each
// takes, the participant's name, and the analyses to write. The header line
// names the columns; an empty cell takes the single export's default, and
// relative paths are taken from the list's folder. Only the recording is
// needed: a list may name no output at all when it serves a group (a swarm, a
// group heat map, a summary). Everything wrong with the list is refused while
// reading it, before any work starts, with a std::runtime_error that names the
// line and the column.
class TExportBatchList
{
public:
    struct TRow
    {
        int Number = 0; // 1 for the first row under the header
        int Line = 0;   // in the file, the header being line 1
        TExportOptions Options;
        TStudyColumns Study;

        // The name column, else the recording's file name without its ending.
        QString Name() const;
        // Every file the row reads: the recording's, and its areas named in the list.
        QStringList Inputs() const;
        // Every file the row writes, with its column: its video as written, then its analyses.
        std::vector<TStudyColumns::TOutput> Outputs() const;
        bool operator==(const TRow&) const = default;
    };

    static TExportBatchList Read(const QString& path);
    // The list from its text; `name` starts every refusal.
    static TExportBatchList Parse(const QString& text, const QString& name, const QDir& folder);

    const std::vector<TRow>& Rows() const { return FRows; }
    // The rows numbered `first` to `last`, the last cut at the end of the list.
    std::vector<TRow> Slice(int first, int last) const;

    static QStringList Columns();
    // The columns that name a file to write.
    static QStringList OutputColumns();
    // The options behind the columns, in their order.
    static const std::vector<TOption<TRow>>& Options();

    // Refuses, naming the line, a row that writes nothing.
    void RequireOutputs() const;
    // Refuses a further file to write, said of as `subject`, that a row reads
    // or writes, or that is the list itself.
    void RefuseOutput(const QString& fileName, const QString& subject) const;

    // The recordings a list names in its `recording` column, read as the
    // batch list reads them (relative paths from the list's folder); its other
    // columns are not looked at. Throws std::runtime_error as Read does.
    static QStringList Recordings(const QString& path);

private:
    TExportBatchList(const QString& name, const QDir& folder) : FName(name), FFolder(folder) {}

    static QString TextOf(const QString& path);
    // Reads the header, then each row that is not blank, refusing a list
    // without rows and a row whose cells do not match the header's.
    void ReadLines(const QString& text, const std::function<void(const QString& header)>& readHeader,
                   const std::function<void(int line, const QStringList& cells)>& readRow);
    static QString RecordingColumn();
    void ReadHeader(const QString& line);
    void AddRow(int number, int line, const QStringList& cells);
    void SetCell(TRow& row, QStringList& groups, const TOption<TRow>& option, const QString& cell,
                 const QString& subject) const;
    void RefuseSharedFiles() const;
    QStringList Cells(int line, const QString& text) const;
    QString Where(int line) const;
    QString Where(int line, const QString& column) const;
    QString PathOf(const QString& cell) const;
    QString ListFile() const;

    QString FName;
    QDir FFolder;
    QStringList FHeader;
    std::vector<TRow> FRows;
};
