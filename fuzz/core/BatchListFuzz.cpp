// Reads arbitrary bytes as a batch list. A list is refused with a message or
// gives rows; a row's output never holds a control character, and the rows
// are numbered in order from 1.
#include "core/TExportBatchList.h"

#include <QDir>
#include <QString>

#include <cstdint>
#include <cstdlib>
#include <exception>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
    try {
        const TExportBatchList list = TExportBatchList::Parse(text, QStringLiteral("fuzz.csv"), QDir(QStringLiteral("/study")));
        int number = 0;
        for (const TExportBatchList::TRow& row : list.Rows()) {
            if (row.Number != ++number)
                std::abort();
            for (const QChar c : row.Options.Output) {
                if (c.category() == QChar::Other_Control)
                    std::abort();
            }
        }
    } catch (const std::exception&) {
    }
    return 0;
}
