/*
 * Tests the Qt shortcut conversions and a menu-bound shortcut end to end. The first test reduces
 * synthesized key presses the way the key dispatch does, and the second checks that binder keys
 * map back to Qt sequences. The third builds a window with a File menu action routed to
 * saveDocument: and a UITarget chained behind a head. An application event filter stands in for
 * the key dispatch, and the test counts how often the responder saves.
 */
#include "QtBindMenuItem.h"
#include "QtCommandRouting.h"
#include "QtShortcutKeys.h"
#include "UIBinder.h"
#include "UITarget.h"

#include "Responder/NSApplicationRef.h"
#include "Responder/NSResponder.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

namespace {

constexpr std::uint32_t kKeysCmd = UIBinder::kCommandKeyMask;
constexpr std::uint32_t kKeysShift = UIBinder::kShiftKeyMask;
constexpr std::uint32_t kKeysNum = UIBinder::kNumericPadKeyMask;

QApplication& KeysApplication()
{
    // Kept static because QApplication holds references to argc and argv for its whole life; the
    // application is created once and never destroyed.
    static int argc = 1;
    static char name[] = "PreferencesUi_Tests";
    static char* argv[] = {name, nullptr};
    static QApplication* application = new QApplication(argc, argv);
    return *application;
}

// Reduces a key event as the key dispatch does.
UIKeyEvent KeysReduce(int key, Qt::KeyboardModifiers modifiers, const QString& text)
{
    const QKeyEvent event(QEvent::KeyPress, key, modifiers, text);
    UIKeyEvent reduced = QtShortcut_keyEvent(&event);
    // Applies the binder's normalisation after conversion; the cases below show its effect, such
    // as "s" with Shift becoming "S".
    reduced.modifierFlags = UIBinder::uniformModifierFlags(reduced.modifierFlags);
    reduced.charactersIgnoringModifiers =
        UIBinder::uniformShortcutRepresentation(reduced.charactersIgnoringModifiers, reduced.modifierFlags);
    return reduced;
}

} // namespace

TEST(QtShortcutKeys, KeyEventsReduceToUniformKeyAndFlags)
{
    KeysApplication();
    // Each case is a synthesized key press and the uniform key and flags it must reduce to.
    struct Case {
        int key;
        Qt::KeyboardModifiers modifiers;
        QString text;
        const char* uniform;
        std::uint32_t flags;
    } const cases[] = {
        // The text holds a control character while Ctrl is down.
        {Qt::Key_S, Qt::ControlModifier, QString(QChar(0x13)), "s", kKeysCmd},
        {Qt::Key_S, Qt::ControlModifier | Qt::ShiftModifier, QString(QChar(0x13)), "S", kKeysShift | kKeysCmd},
        // Caps lock gives "S" as text and changes nothing.
        {Qt::Key_S, Qt::NoModifier, "S", "s", 0},
        {Qt::Key_1, Qt::KeypadModifier, "1", "1", kKeysNum},
        {Qt::Key_Minus, Qt::MetaModifier, "-", "-", UIBinder::kControlKeyMask},
        {Qt::Key_Z, Qt::AltModifier, "z", "z", UIBinder::kAlternateKeyMask},
        {Qt::Key_Up, Qt::KeypadModifier, {}, "\xEF\x9C\x80", kKeysNum},
        {Qt::Key_F2, Qt::NoModifier, {}, "\xEF\x9C\x85", 0},
    };
    // Every case is a press, so each must come out as a key-down.
    for (const Case& c : cases) {
        const UIKeyEvent reduced = KeysReduce(c.key, c.modifiers, c.text);
        EXPECT_TRUE(reduced.keyDown);
        EXPECT_EQ(reduced.charactersIgnoringModifiers, c.uniform) << c.key;
        EXPECT_EQ(reduced.modifierFlags, c.flags) << c.key;
    }
    // A bare modifier key is no shortcut key.
    EXPECT_EQ(QtShortcut_charactersOfKey(Qt::Key_Shift), "");
    // A release is not a key-down even with a mapped key and modifier.
    const QKeyEvent release(QEvent::KeyRelease, Qt::Key_S, Qt::ControlModifier);
    EXPECT_FALSE(QtShortcut_keyEvent(&release).keyDown);
}

TEST(QtShortcutKeys, KeySequencesOfBinderKeysRoundTrip)
{
    KeysApplication();
    // Ctrl in the result confirms the command flag maps to Qt's Control modifier.
    EXPECT_EQ(QtShortcut_keySequence("s", kKeysCmd), QKeySequence("Ctrl+S"));
    EXPECT_EQ(QtShortcut_keySequence("S", kKeysShift | kKeysCmd), QKeySequence("Ctrl+Shift+S"));
    EXPECT_EQ(QtShortcut_keySequence("q", UIBinder::kControlKeyMask | UIBinder::kAlternateKeyMask),
              QKeySequence("Meta+Alt+Q"));
    EXPECT_TRUE(QtShortcut_keySequence("", kKeysCmd).isEmpty());
    // Every key a Qt key reduces to comes back as that key.
    for (int key : {int(Qt::Key_A), int(Qt::Key_Comma), int(Qt::Key_Minus), int(Qt::Key_Left), int(Qt::Key_F12),
                    int(Qt::Key_Delete), int(Qt::Key_Return), int(Qt::Key_Escape)}) {
        // The reduced characters plus the command flag must give back the same Qt key with Ctrl
        // alone.
        const QKeySequence sequence = QtShortcut_keySequence(QtShortcut_charactersOfKey(key), kKeysCmd);
        ASSERT_FALSE(sequence.isEmpty()) << key;
        EXPECT_EQ(sequence[0].key(), key);
        EXPECT_EQ(sequence[0].keyboardModifiers(), Qt::ControlModifier);
    }
}

namespace {

// The only responder in the chain; saves counts each performed saveDocument:.
class KeysSaveResponder : public NSResponder {
public:
    KeysSaveResponder()
    {
        addAction("saveDocument:", [this](NSValidatedUserInterfaceItem*) { ++saves; });
    }
    int saves = 0;
};

// The application's key dispatch: spontaneous key presses at a window go
// to the chain first.
class KeysDispatchFilter : public QObject {
public:
    UIlessTarget* head = nullptr;
    bool eventFilter(QObject* receiver, QEvent* event) override
    {
        // Only spontaneous presses at a window object are taken, so a press that Qt passes on to
        // the focus widget is not handled a second time.
        if (event->type() != QEvent::KeyPress || !receiver->isWindowType() || !event->spontaneous())
            return false;
        // Returning true consumes the press, so Qt does nothing more with it.
        UIlessTarget* found = UIlessTarget::proceedEvent(QtShortcut_keyEvent(event), head, false);
        return found && found->performAction();
    }
};

} // namespace

TEST(QtShortcutKeys, ABoundMenuShortcutPerformsOncePerKeyPressAndNeverInText)
{
    KeysApplication();
    auto* responder = new KeysSaveResponder;
    // The chain provider is swapped for one returning only this responder and restored after the
    // window block ends.
    const NSResponderChainProvider previous =
        NSApplicationRef_setResponderChainProvider([responder] { return std::vector<NSResponder*>{responder}; });
    {
        QMainWindow window;
        auto* field = new QLineEdit;
        auto* button = new QPushButton("B");
        auto* central = new QWidget;
        field->setParent(central);
        button->setParent(central);
        button->move(0, 40);
        window.setCentralWidget(central);
        QMenu* file = window.menuBar()->addMenu("File");
        QAction* save = file->addAction("Save");
        // Routes the action to the selector the server binds.
        QtAction_setSelector(save, "saveDocument:");
        // As the menus come from their resource: a live Ctrl+S shortcut.
        save->setShortcut(QKeySequence("Ctrl+S"));

        UIlessTarget head(nullptr, {});
        auto server = std::make_shared<UITarget>(nullptr, "saveDocument:");
        server->addMenuItem(std::make_unique<QtBindMenuItem>(save));
        server->chainInAfter(&head);
        // Sets the menu item's key equivalent, which QtBindMenuItem shows as Ctrl+S but puts in
        // widget context. That lets the filter's dispatch run the save once per press instead of
        // twice.
        server->setShortcut("s", kKeysCmd);
        EXPECT_EQ(save->shortcut(), QKeySequence("Ctrl+S"));

        KeysDispatchFilter filter;
        filter.head = &head;
        qApp->installEventFilter(&filter);
        window.show();
        // The window must be active before key clicks reach it.
        QApplication::setActiveWindow(&window);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));

        button->setFocus();
        // With a button focused, the chain performs the save once.
        QTest::keyClick(window.windowHandle(), Qt::Key_S, Qt::ControlModifier);
        EXPECT_EQ(responder->saves, 1);

        field->setFocus();
        // With the line edit focused the key event reports text focus, and the count must stay at
        // one.
        QTest::keyClick(window.windowHandle(), Qt::Key_S, Qt::ControlModifier);
        EXPECT_EQ(responder->saves, 1);

        // A changed shortcut moves the key equivalent; the old key does nothing.
        server->setShortcut("S", kKeysShift | kKeysCmd);
        EXPECT_EQ(save->shortcut(), QKeySequence("Ctrl+Shift+S"));
        button->setFocus();
        // The old Ctrl+S no longer reaches the server.
        QTest::keyClick(window.windowHandle(), Qt::Key_S, Qt::ControlModifier);
        EXPECT_EQ(responder->saves, 1);
        QTest::keyClick(window.windowHandle(), Qt::Key_S, Qt::ControlModifier | Qt::ShiftModifier);
        EXPECT_EQ(responder->saves, 2);
        // The menu still performs it.
        save->trigger();
        EXPECT_EQ(responder->saves, 3);
        // Removed before the filter goes out of scope with the block.
        qApp->removeEventFilter(&filter);
    }
    NSApplicationRef_setResponderChainProvider(previous);
    // The responder is released only after the provider that returns it has been swapped back.
    responder->release();
}
