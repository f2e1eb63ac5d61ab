#pragma once

#include <QMainWindow>

class QLabel;

// The project's main window; it shows the project's name until the canvas
// views take its place.
class ProjectWindow : public QMainWindow {
    Q_OBJECT
public:
    explicit ProjectWindow(QWidget* parent = nullptr);
    void setProjectName(const QString& name);
    QString projectName() const;

private:
    QLabel* m_name;
};
