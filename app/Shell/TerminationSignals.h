#pragma once

#include <QObject>

class QSessionManager;
class QSocketNotifier;
class QTimer;

// The end of the session, from outside the program: SIGTERM and SIGINT
// (the handler only writes to a pipe; the loop reads it) and the session
// manager's request to save before logging out. Both review the open
// project as File > Quit does: the user is asked about unsaved changes, and
// Cancel keeps the program and the project. A dialog that is up ends as
// its cancel answer (or its only one) before the review; a signal that comes
// while the question is on screen is answered by that question.
class TerminationSignals : public QObject {
    Q_OBJECT
public:
    explicit TerminationSignals(QObject* parent = nullptr);
    ~TerminationSignals() override;

    // Called first in main: a SIGTERM or SIGINT that comes while the program
    // is still starting waits until the handler is in place, instead of
    // killing the program half launched. The constructor lets them through.
    static void holdUntilInstalled();

    // What a signal sets off (public for tests).
    void requestQuit();

private:
    void OnSignal();
    void OnCommitData(QSessionManager& manager);

    QSocketNotifier* m_notifier = nullptr;
    QTimer* m_waitForModal = nullptr;
    bool m_reviewing = false;
};
