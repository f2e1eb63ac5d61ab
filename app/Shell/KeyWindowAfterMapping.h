#pragma once

#include <QObject>
#include <QPointer>
#include <QWidget>

#include <set>
#include <vector>

class QWindow;

// Makes a window key once the windows shown with it are on screen. An X
// window asked to become key before the server has mapped it takes the
// keyboard when it maps, after any later ask; so the ask for the key window
// waits for the first exposure of each of the others (or a few seconds at
// most, for a window that shows nothing). Deletes itself when done.
class KeyWindowAfterMapping : public QObject {
public:
    static void makeKey(QWidget* key, const std::vector<QPointer<QWidget>>& shown);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    KeyWindowAfterMapping(QWidget* key, const std::vector<QPointer<QWidget>>& shown);
    void finish();

    QPointer<QWidget> m_key;
    std::set<QWindow*> m_waiting;
    bool m_finished = false;
};
