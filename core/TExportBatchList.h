#pragma once

#include "core/TExportOptions.h"

#include <QDir>
#include <QString>
#include <QStringList>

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

private:
    TExportBatchList(const QString& name, const QDir& folder) : FName(name), FFolder(folder) {}

    void ReadHeader(const QString& line);
    void AddRow(int number, int line, const QString& text);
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
