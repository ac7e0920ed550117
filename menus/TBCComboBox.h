#pragma once

#include <QColor>
#include <QComboBox>

// A combo box with a focus colour, an optional ban on typing, and a drop-down list
// as wide as its widest item.
class TBCComboBox : public QComboBox
{
    Q_OBJECT
public:
    explicit TBCComboBox(QWidget* parent = nullptr);

    // Background while the box has the focus, unless read-only (default: the
    // tool-tip background). Leaving the box gives the window colour back.
    QColor EditColor() const { return FEditColor; }
    void SetEditColor(const QColor& value);

    // When true (or when read-only) typed characters are discarded: only the list
    // changes the value.
    bool DeniedKeyStrokes() const { return FDKS; }
    void SetDeniedKeyStrokes(bool value);

    bool ReadOnly() const { return FReadOnly; }
    void SetReadOnly(bool value);

    // false: button-face colour, read-only, no tab stop; true: window colour,
    // editable, tab stop.
    void SetEditable(bool value);

    // Width of the drop-down list; 0 or less: the widest item's text + 8 pixels,
    // measured at each drop-down.
    int DropDownFixedWidth() const { return FDropDownFixedWidth; }
    void SetDropDownFixedWidth(int value);
    // The list width worked out at the last drop-down.
    int ItemWidth() const { return FItemWidth; }

    // True when the box holds text that is not blank. Otherwise tells the user
    // "Set value <hint in lower case>.", moves the focus to the box and returns false.
    bool IsEmpty();

    void showPopup() override;

protected:
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void SetBackground(const QColor& colour);
    static bool IsEditingKey(const QKeyEvent& key);
    int WidestItemWidth() const;

    int FItemWidth = 0;
    int FDropDownFixedWidth = 0;
    QColor FEditColor;
    bool FDKS = false;
    bool FReadOnly = false;
};
