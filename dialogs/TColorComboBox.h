#pragma once

#include <QComboBox>
#include <cstdint>

// Drop-down list of the named colours with a swatch each, and "Custom..."
// at the end, which asks for any colour. A value outside the list gets one
// extra entry of its own just above "Custom...".
class TColorComboBox : public QComboBox
{
    Q_OBJECT
public:
    explicit TColorComboBox(QWidget* parent = nullptr);

    int32_t ColorValue() const { return FColorValue; }
    void SetColorValue(int32_t value);

private:
    void Activated(int index);
    int CustomItem() const;
    int ItemOf(int32_t value) const;
    void AddItem(const QString& name, int32_t value);

    int32_t FColorValue = 0;
    bool FHasCustomEntry = false;
};
