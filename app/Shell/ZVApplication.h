#pragma once

#include <QApplication>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <map>
#include <string>
#include <vector>

class NSResponder;
class NSValidatedUserInterfaceItem;
class QEventLoop;

// What the application object asks of its delegate. Both operations have
// neutral defaults, so a delegate answers only what it implements.
class ZVApplicationDelegate {
public:
    virtual ~ZVApplicationDelegate() = default;
    // True when the event was consumed before the normal dispatch.
    virtual bool preprocessEvent(QObject* receiver, QEvent* event) { return false; }
    // The interface (menus, toolbars, validated items) wants an update.
    virtual void setNeedsUpdate(bool flag) {}
    // The program is about to end; the windows are still up.
    virtual void applicationWillTerminate() {}
};

// The application object: every input event and every action passes through
// it. It keeps the modal-mode counter that menus, toolbars and palettes ask
// before they enable themselves, remembers the key and main windows of modal
// sessions and gives them back when a session ends, offers events to its
// delegate before dispatching them, and delivers actions by selector name.
class ZVApplication : public QApplication {
    Q_OBJECT
public:
    using ModalSession = long;

    ZVApplication(int& argc, char** argv);
    ~ZVApplication() override;

    static ZVApplication* shared();

    void setDelegate(ZVApplicationDelegate* delegate) { m_delegate = delegate; }
    ZVApplicationDelegate* delegate() const { return m_delegate; }

    // Modal mode.
    bool inModalMode() const { return m_modalMode != 0 && m_ignoringModalMode == 0; }
    void enterModalMode();
    void exitModalMode();
    void simulateEnteringModalMode() { enterModalMode(); }
    void simulateExitingModalMode() { exitModalMode(); }
    void setIgnoringModalMode(bool flag);
    bool ignoringModalMode() const { return m_ignoringModalMode > 0; }
    int modalLevel() const { return m_modalMode; }
    // Brackets a foreign dialog that runs its own modal loop.
    void StopModalHandling() { m_stopModalHandling = true; }
    void ResumeModalHandling() { m_stopModalHandling = false; }
    bool stopsModalHandling() const { return m_stopModalHandling; }

    // True while modal: the responder chain ends at the application.
    bool cutsResponderChain() const { return inModalMode(); }
    // False while modal; otherwise whether the application itself answers
    // `action` (it answers "terminate:").
    bool validateUserInterfaceItem(const std::string& action) const;

    // Key and main windows. The key window takes keyboard input; the main
    // window is the last activated ordinary window (a panel can be key while
    // the document window stays main).
    QWidget* keyWindow() const;
    QWidget* mainWindow() const { return m_mainWindow; }
    void makeKeyWindow(QWidget* window);
    void makeMainWindow(QWidget* window);

    // Modal sessions: the window runs application-modal; when the session
    // ends, the windows that were main and key get those roles back.
    ModalSession beginModalSessionForWindow(QWidget* window);
    void endModalSession(ModalSession session);
    void adoptModalSession(ModalSession session, QWidget* key, QWidget* main);
    void releaseModalSession(ModalSession session);
    bool hasSessionState(ModalSession session) const { return m_sessionState.count(session) != 0; }
    // Runs the window modally until stopModalWithCode(); answers the code.
    int runModalForWindow(QWidget* window);
    void stopModalWithCode(int code);
    bool inRunModalForWindow() const { return m_inRunModalForWindow; }
    // Ends a window-modal sheet; never changes the modal-mode counter.
    void endSheet(QWidget* sheet, int returnCode = 0);

    // The event filter; answers whether the event was handled. Called for
    // every input event that the window system delivers.
    bool sendEvent(QObject* receiver, QEvent* event);
    // Delivers an action: straight to a target that answers it, otherwise
    // down the responder chain; then asks for an interface update.
    bool sendAction(const std::string& action, NSResponder* target, NSValidatedUserInterfaceItem* sender);

    // Redraws and re-validates the visible windows.
    void updateWindows();
    void beep();

    // Tells the delegate once, then ends the event loop with status 0. A
    // loop that ends otherwise (the last window closed) tells it then.
    void terminate(NSValidatedUserInterfaceItem* sender);
    void noteTermination();
    // True once the program has been told to end. A request that comes while
    // start-up still runs (a signal handled in the splash screen's event
    // processing) finds no loop to end, so the caller must not start one.
    bool terminationRequested() const { return m_terminated; }

    bool notify(QObject* receiver, QEvent* event) override;

private:
    struct SessionWindows {
        QPointer<QWidget> oldKey;
        QPointer<QWidget> oldMain;
    };

    void requestUpdate();
    void noteDidUpdate();
    void noteActivation(QWidget* window);

    int m_modalMode = 0;
    int m_ignoringModalMode = 0;
    std::map<ModalSession, SessionWindows> m_sessionState;
    bool m_inRunModalForWindow = false;
    bool m_stopModalHandling = false;

    ZVApplicationDelegate* m_delegate = nullptr;
    QPointer<QWidget> m_mainWindow;
    ModalSession m_nextSession = 1;
    std::vector<QEventLoop*> m_modalLoops;
    bool m_terminated = false;
};
