#pragma once

#include <QMainWindow>

// The window shown while no project is open; it keeps the menus reachable.
class OffModeWindow : public QMainWindow {
    Q_OBJECT
public:
    Q_INVOKABLE explicit OffModeWindow(QWidget* parent = nullptr);
};
