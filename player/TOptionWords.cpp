#include "player/TOptionWords.h"

#include <stdexcept>

bool TOptionWords::IsOption(const QString& word, const QString& name)
{
    return word == name || word.startsWith(name + QLatin1Char('='));
}

bool TOptionWords::Given(const QStringList& arguments, const QString& name)
{
    for (const QString& word : arguments) {
        if (word == QLatin1String("--"))
            return false;
        if (IsOption(word, name))
            return true;
    }
    return false;
}

QString TOptionWords::TakeValue(QStringList& rest, qsizetype at, const QString& name)
{
    const QString word = rest.takeAt(at);
    if (word.size() > name.size())
        return word.mid(name.size() + 1);
    if (at >= rest.size())
        throw std::runtime_error(QStringLiteral("%1 needs a value.").arg(name).toStdString());
    return rest.takeAt(at);
}
