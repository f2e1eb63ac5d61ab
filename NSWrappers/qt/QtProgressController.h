#pragma once

#include "Progress/ProgressControllerRef.h"

#include <QDialog>
#include <QString>

class QLabel;
class QProgressBar;
class QPushButton;

// The progress panel's window and its modal session. The session runs
// while the window is shown application-modal; each pump processes the
// pending events once without blocking, and a button press ends it with
// the dialog controller's codes (1000 the custom button, 1001 Cancel).
class QtProgressController : public QDialog {
public:
    enum : int {
        kSessionRunning = -1002,
        kSessionStopped = -1000,
        kCodeOK = 1000,
        kCodeCancel = 1001,
    };

    QtProgressController(QString title, QString customTitle, bool hasCustom, bool animation);

    void setWindowSize(int lines, int width);
    void setText(const QString& text);
    void setRange(int lower, int upper, int step);
    int setPos(int pos);
    int pickEvents();
    // Ends the session and closes the window, saving its frame when asked.
    void destroyPanel(bool saveFrame);

    bool hasSession() const { return m_session; }
    int numTextLines() const { return m_numTextLines; }
    QPushButton* cancelButton() const { return m_cancel; }
    QPushButton* customButton() const { return m_custom; }
    QLabel* textArea() const { return m_textArea; }
    QProgressBar* progressBar() const { return m_bar; }

    // The key of the saved frame in the user defaults.
    static const char* frameDefaultsKey();

protected:
    void reject() override;

private:
    void loadWindow();
    void animationStep();

    QLabel* m_textArea = nullptr;
    QProgressBar* m_bar = nullptr;
    QPushButton* m_cancel = nullptr;
    QPushButton* m_custom = nullptr;
    QString m_title;
    QString m_customTitle;
    bool m_hasCustom;
    bool m_animation;
    bool m_session = false;
    bool m_determinate = false;
    int m_stopCode = 0;
    int m_min = 0;
    int m_max = 100;
    double m_value = 0;
    int m_numTextLines = 0;
};

inline QtProgressController* QtProgressControllerOf(ProgressControllerRef c)
{
    return reinterpret_cast<QtProgressController*>(c);
}
