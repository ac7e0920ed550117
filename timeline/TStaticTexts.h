#pragma once

#include <QFont>
#include <QRect>
#include <QStaticText>
#include <QString>

#include <vector>

class QPainter;

// Texts that are drawn again and again as they were: each keeps its layout
// between paints, so a paint that shows the same texts shapes none of them.
// Drawn where QPainter::drawText(box, flags, text) puts them, pixel for pixel.
class TStaticTexts
{
public:
    void Draw(QPainter& canvas, const QRect& box, int flags, const QString& text);

private:
    struct TEntry
    {
        QString Text;
        QFont Font;
        QSize Box;
        int Flags = 0;
        QStaticText Laid;
        QPointF Offset; // of the text's top left from the box's
    };
    const TEntry& Find(const QPainter& canvas, const QRect& box, int flags, const QString& text);

    // The most recently drawn first; a ruler draws a few.
    std::vector<TEntry> FEntries;
};
