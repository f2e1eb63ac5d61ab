#pragma once

#include <QPushButton>

class QMenu;

// A button that opens its menu on a single click, at the button's corner;
// the chosen item sends its own action. A double click, a disabled button
// or one without a menu acts as a plain button.
class PopupButton : public QPushButton {
    Q_OBJECT
public:
    explicit PopupButton(QWidget* parent = nullptr);

    QMenu* popupMenu() const { return m_menu; }
    // Not owned.
    void setPopupMenu(QMenu* menu) { m_menu = menu; }

    // Opens the menu with the button highlighted until it closes.
    void popUpMenu();

signals:
    void menuWillPopUp(QMenu* menu);

protected:
    void mousePressEvent(QMouseEvent* event) override;

private:
    QMenu* m_menu = nullptr;
};

// A popup button that acts as a plain button on a click and opens its menu
// when held for twice the double-click interval.
class ReshapePopupButton : public PopupButton {
    Q_OBJECT
    // Read by the context help.
    Q_PROPERTY(int contextHelpTag READ contextHelpTag CONSTANT)
public:
    explicit ReshapePopupButton(QWidget* parent = nullptr);

    // The tag of its context help page.
    int contextHelpTag() const { return -1100; }
    // Twice the double-click interval.
    int holdMilliseconds() const;

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    class QTimer* m_hold;
    bool m_pressed = false;
};
