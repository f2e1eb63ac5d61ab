#pragma once

#include <QByteArray>

#include <optional>
#include <string>

class QDataStream;

// The versioned stream the controls and cells write: each object is its
// class name, its class version and its fields as one length-counted block,
// so that a reader that does not know a version skips the object whole.
// Internal to the library.

void ModeSwitchCoding_writeObject(QDataStream& stream, const char* className, int version, const QByteArray& fields);

struct ModeSwitchCodedObject {
    int version = 0;
    QByteArray fields;
};
// The next object when it is of `className`; empty when the stream fails
// or holds another class.
std::optional<ModeSwitchCodedObject> ModeSwitchCoding_readObject(QDataStream& stream, const char* className);

void ModeSwitchCoding_writeAction(QDataStream& stream, const std::string& action);
std::string ModeSwitchCoding_readAction(QDataStream& stream);
// A target is written conditionally: it is kept only when the stream holds
// it otherwise, and no target of these objects is ever in the stream.
void ModeSwitchCoding_writeConditionalTarget(QDataStream& stream, const void* target);
void* ModeSwitchCoding_readConditionalTarget(QDataStream& stream);
