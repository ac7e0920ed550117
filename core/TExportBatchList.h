#pragma once

#include "core/TExportOptions.h"

#include <QDir>
#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

// A study's exports, one row of a CSV list each. The header line names the
// columns; an empty cell takes the single export's default, and relative paths
// are taken from the list's folder. Everything wrong with the list is refused
// while reading it, before any export starts, with a std::runtime_error that
// names the line and the column.
class TExportBatchList
{
public:
    struct TRow
    {
        int Number = 0; // 1 for the first row under the header
        int Line = 0;   // in the file, the header being line 1
        TExportOptions Options;
    };

    static TExportBatchList Read(const QString& path);
    // The list from its text; `name` starts every refusal.
    static TExportBatchList Parse(const QString& text, const QString& name, const QDir& folder);

    const std::vector<TRow>& Rows() const { return FRows; }
    // The rows numbered `first` to `last`, the last cut at the end of the list.
    std::vector<TRow> Slice(int first, int last) const;

    static QStringList Columns();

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
    void SetCell(TExportOptions& options, QStringList& groups, const TOption<TExportOptions>& option,
                 const QString& cell, const QString& subject) const;
    void RefuseSharedFiles() const;
    QStringList Cells(int line, const QString& text) const;
    QString Where(int line) const;
    QString Where(int line, const QString& column) const;
    QString PathOf(const QString& cell) const;

    QString FName;
    QDir FFolder;
    QStringList FHeader;
    std::vector<TRow> FRows;
};
