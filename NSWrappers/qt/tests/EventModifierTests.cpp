/*
 * Checks that an application-wide event filter turns key events into the engine's current modifier
 * flags. Control maps to Command, Meta maps to Control, and Alt maps to Alternate. An event that
 * is not a key event leaves the last flags as they were. Each check clears the current event first
 * and again at the end, so no flags reach later tests.
 */
#include "QtEventModifiers.h"

#include "Events/NSEventModifiers.h"
#include "support/QtTestApplication.h"

#include <QCoreApplication>
#include <QKeyEvent>

#include <gtest/gtest.h>

namespace {

TEST(QtEventModifierTest, KeyEventsSetTheCurrentModifiers)
{
    QApplication& app = QtTestApplication();
    QtCurrentEventTracker tracker;
    app.installEventFilter(&tracker);
    QObject target;

    NSEventRef_clearCurrentEvent();
    // Ctrl+Shift on a Linux keyboard is Command+Shift for the engine.
    QKeyEvent press(QEvent::KeyPress, Qt::Key_A, Qt::ControlModifier | Qt::ShiftModifier);
    QCoreApplication::sendEvent(&target, &press);
    // The flags come back as an optional; a value is only present once a key event has been seen
    // since the clear.
    EXPECT_EQ(NSEventRef_currentModifierFlags(), std::optional<std::uint32_t>(NSCommandKeyMask | NSShiftKeyMask));

    QKeyEvent meta(QEvent::KeyRelease, Qt::Key_Meta, Qt::MetaModifier | Qt::AltModifier);
    QCoreApplication::sendEvent(&target, &meta);
    EXPECT_EQ(NSEventRef_currentModifierFlags(), std::optional<std::uint32_t>(NSControlKeyMask | NSAlternateKeyMask));

    // Other events leave the current event's state alone.
    QEvent other(QEvent::User);
    QCoreApplication::sendEvent(&target, &other);
    EXPECT_EQ(NSEventRef_currentModifierFlags(), std::optional<std::uint32_t>(NSControlKeyMask | NSAlternateKeyMask));
    NSEventRef_clearCurrentEvent();
}

} // namespace
