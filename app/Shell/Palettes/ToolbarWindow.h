#pragma once

#include <QWidget>

// The floating panel of a tool palette. It never shows a title, whatever
// its controller sets, stays above the other windows, never takes the
// keyboard focus (clicking it leaves the key window as it was), and hides
// while the application is inactive (it comes back when the application
// does).
class ToolbarWindow : public QWidget {
    Q_OBJECT
public:
    explicit ToolbarWindow(QWidget* parent = nullptr);

    // The panel is its own content view.
    QWidget* contentView() { return this; }

protected:
    void changeEvent(QEvent* event) override;

private:
    void applicationStateChanged(Qt::ApplicationState state);

    bool m_hiddenWhileInactive = false;
};
