#pragma once

#include <QWidget>

#include <functional>

class QKeyEvent;

// The playback window itself. It tells its controller when it closes, and
// refuses a close that comes while its close button is taken away (window
// managers may still send one), unless the program closes it. Escape and
// Ctrl+W close it as its close button does.
class PlaybackWindow : public QWidget {
    Q_OBJECT
public:
    explicit PlaybackWindow(QWidget* parent = nullptr);

    // Called once the close is accepted, before the window hides.
    void setCloseHandler(std::function<void()> handler) { m_closeHandler = std::move(handler); }
    // The program's own close: done whether or not the close button is there.
    void closeWindow();

protected:
    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    std::function<void()> m_closeHandler;
    bool m_closingByProgram = false;
};
