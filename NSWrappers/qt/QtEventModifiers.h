#pragma once

#include <QObject>
#include <Qt>

#include <cstdint>

// The NSHostModifier bits of a Qt modifier set (Ctrl, Alt, Meta as the
// keyboard names them; the engine's flags are made from these).
std::uint32_t QtHostModifiers(Qt::KeyboardModifiers modifiers);

// Records the modifiers of every key, mouse, wheel and tablet event before
// it is delivered, as the current event's (NSEventRef_setCurrentEventModifiers),
// so that GetKeyState answers for the event being handled. The shell
// installs one on the application at start-up.
class QtCurrentEventTracker : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};
