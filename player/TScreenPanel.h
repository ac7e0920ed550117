#pragma once

#include <QFrame>

class TImage32;

// The grey picture area with its single border, filled by the picture control.
class TScreenPanel : public QFrame
{
    Q_OBJECT
public:
    explicit TScreenPanel(QWidget* parent);

    TImage32* Image32 = nullptr;
};
