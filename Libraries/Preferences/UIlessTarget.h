#pragma once

#include "Responder/NSValidatedUserInterfaceItem.h"

#include <cstdint>
#include <memory>
#include <string>

class NSResponder;
class UICommand;
struct UIKeyEvent;

// A keyboard-only target server: performs one bound command when its
// shortcut is typed. Every server of the program stands in one chain behind
// the application's head server, newest first; the key dispatch walks it.
// A server is shared by the command that holds it and by whoever performs
// it, so that it outlives an action that drops it.
class UIlessTarget : public NSValidatedUserInterfaceItem, public std::enable_shared_from_this<UIlessTarget> {
public:
    // `target` (not owned, may be null: the responder chain finds the
    // receiver), `action` a selector name (empty: none).
    UIlessTarget(NSResponder* target, std::string action);
    ~UIlessTarget() override;
    UIlessTarget(const UIlessTarget&) = delete;
    UIlessTarget& operator=(const UIlessTarget&) = delete;

    std::string action() const override { return m_action; }
    int tag() const override { return 0; }
    NSResponder* target() const { return m_target; }

    bool worksInFullScreenMode() const { return m_worksInFullScreen; }
    void setWorksInFullScreenMode(bool flag) { m_worksInFullScreen = flag; }

    // The chain.
    void chainInAfter(UIlessTarget* server);
    void chainOut();
    UIlessTarget* next() const { return m_next; }
    UIlessTarget* previous() const { return m_prev; }

    // Commands holding the server.
    void connectToCommand(UICommand* command);
    void disconnectFromCommand(UICommand* command);
    int connectionCount() const { return m_connections; }

    // `key` in target form; held in uniform form with the masked flags.
    virtual void setShortcut(const std::string& key, std::uint32_t modifierFlags);
    const std::string& shortcut() const { return m_shortcut; }
    std::uint32_t modifierFlags() const { return m_modifiers; }
    // `key` in uniform form, `modifierFlags` masked.
    bool proceedShortcut(const std::string& key, std::uint32_t modifierFlags) const;

    // Performs the server's action; true when something was performed.
    virtual bool performAction();
    // Whether performAction() would perform something now, without doing it.
    virtual bool canPerformAction();
    // Offers `action` to `target` (or to the responder chain's receiver),
    // which may refuse it through its validation of `sender`.
    static bool performAction(const std::string& action, NSResponder* target, NSValidatedUserInterfaceItem* sender);
    // Whether that offer would be taken.
    static bool canPerformAction(const std::string& action, NSResponder* target,
                                 NSValidatedUserInterfaceItem* sender);

    // The key dispatch: the first server from `first` on whose shortcut
    // matches a key-down `event` outside text; with `perform` the server
    // also performs, and is answered only when that succeeded.
    static UIlessTarget* proceedEvent(const UIKeyEvent& event, UIlessTarget* first, bool perform);

private:
    std::string m_action;
    NSResponder* m_target;
    std::string m_shortcut;
    std::uint32_t m_modifiers = 0;
    bool m_worksInFullScreen = false;
    UIlessTarget* m_prev = nullptr;
    UIlessTarget* m_next = nullptr;
    int m_connections = 0;
};
