#pragma once

#include <QWidget>

// The floating panel of a tool palette. It never shows a title, whatever
// its controller sets, and shows without taking the keyboard focus.
class ToolbarWindow : public QWidget {
    Q_OBJECT
public:
    explicit ToolbarWindow(QWidget* parent = nullptr);

    // The panel is its own content view.
    QWidget* contentView() { return this; }

protected:
    void changeEvent(QEvent* event) override;
};
