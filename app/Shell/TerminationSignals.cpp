#include "Shell/TerminationSignals.h"

#include "Shell/ProjectDocumentController.h"
#include "Shell/ZVApplication.h"

#include <QApplication>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QSessionManager>
#include <QSocketNotifier>
#include <QTimer>

#include <csignal>
#include <pthread.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

int g_terminationPipe[2] = {-1, -1};

void TerminationSignalsHandle(int)
{
    const char byte = 1;
    [[maybe_unused]] const ssize_t written = ::write(g_terminationPipe[0], &byte, 1);
}

void TerminationSignalsMask(int how)
{
    sigset_t held;
    sigemptyset(&held);
    sigaddset(&held, SIGTERM);
    sigaddset(&held, SIGINT);
    ::pthread_sigmask(how, &held, nullptr);
}

} // namespace

void TerminationSignals::holdUntilInstalled() { TerminationSignalsMask(SIG_BLOCK); }

TerminationSignals::TerminationSignals(QObject* parent) : QObject(parent)
{
    m_waitForModal = new QTimer(this);
    m_waitForModal->setSingleShot(true);
    m_waitForModal->setInterval(200);
    connect(m_waitForModal, &QTimer::timeout, this, &TerminationSignals::requestQuit);
#ifndef QT_NO_SESSIONMANAGER
    if (auto* gui = qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        connect(gui, &QGuiApplication::commitDataRequest, this, &TerminationSignals::OnCommitData,
                Qt::DirectConnection);
#endif

    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, g_terminationPipe) != 0) {
        TerminationSignalsMask(SIG_UNBLOCK);
        return;
    }
    m_notifier = new QSocketNotifier(g_terminationPipe[1], QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &TerminationSignals::OnSignal);

    struct sigaction action {};
    action.sa_handler = TerminationSignalsHandle;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    ::sigaction(SIGTERM, &action, nullptr);
    ::sigaction(SIGINT, &action, nullptr);
    // A signal held during start-up is delivered now, into the pipe.
    TerminationSignalsMask(SIG_UNBLOCK);
}

TerminationSignals::~TerminationSignals()
{
    ::signal(SIGTERM, SIG_DFL);
    ::signal(SIGINT, SIG_DFL);
    for (int& fd : g_terminationPipe) {
        if (fd >= 0)
            ::close(fd);
        fd = -1;
    }
}

void TerminationSignals::OnSignal()
{
    char byte = 0;
    [[maybe_unused]] const ssize_t got = ::read(g_terminationPipe[1], &byte, 1);
    requestQuit();
}

void TerminationSignals::requestQuit()
{
    // The question on screen answers a repeated request.
    if (m_reviewing)
        return;
    ZVApplication* app = ZVApplication::shared();
    // A dialog's own loop holds objects of the project: the dialog ends as
    // its cancel button (or its only one) would end it, and the quit goes on
    // once its loop has returned. A dialog without such an answer (closing
    // it is refused) keeps the quit waiting for the user.
    QWidget* dialog = QApplication::activeModalWidget();
    if (dialog || (app && app->inModalMode())) {
        if (dialog)
            dialog->close();
        m_waitForModal->start();
        return;
    }
    m_reviewing = true;
    ProjectDocumentController* documents = ProjectDocumentController::shared();
    const bool mayQuit = !documents || documents->reviewBeforeQuit();
    m_reviewing = false;
    if (!mayQuit)
        return;
    // The same way out as File > Quit: the delegate stores the windows'
    // states while they are still up.
    if (app)
        app->terminate(nullptr);
    else
        QCoreApplication::quit();
}

void TerminationSignals::OnCommitData(QSessionManager& manager)
{
#ifndef QT_NO_SESSIONMANAGER
    ProjectDocumentController* documents = ProjectDocumentController::shared();
    if (!documents || !documents->currentDocument() || m_reviewing)
        return;
    // Without leave to ask, nothing is saved unasked: the project stays as
    // last saved.
    if (!manager.allowsInteraction())
        return;
    m_reviewing = true;
    const bool mayQuit = documents->reviewBeforeQuit();
    m_reviewing = false;
    manager.release();
    if (!mayQuit)
        manager.cancel();
#else
    (void)manager;
#endif
}
