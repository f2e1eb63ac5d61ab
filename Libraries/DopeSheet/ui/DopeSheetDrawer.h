#pragma once

#include <QWidget>

#include <functional>

class QScrollArea;

// A drawer of the exposure-sheet window: a panel at the window's edge that
// holds one view in a scroll area and opens and closes on command. Its states
// are those the window's menu items show: closed, opening, open, closing.
class DopeSheetDrawer : public QWidget {
public:
    enum State { kClosed = 0, kOpening = 1, kOpen = 2, kClosing = 3 };

    explicit DopeSheetDrawer(QWidget* parent = nullptr);

    State state() const { return m_state; }
    void open();
    void close();
    void toggle();
    // The two drawers of the window are never left open together: the other
    // closes when it is not closed and this one is not open, then this one
    // toggles.
    void toggleClosing(DopeSheetDrawer& other);

    // The scroll area's document view (taken; the previous one is deleted).
    void setContentView(QWidget* view);
    QWidget* contentView() const;
    QScrollArea* scrollArea() const { return m_scrollArea; }

    // Told after the drawer opened or closed (the window's refresh timer
    // follows them).
    std::function<void()> didOpen;
    std::function<void()> didClose;

private:
    State m_state = kClosed;
    QScrollArea* m_scrollArea;
};
