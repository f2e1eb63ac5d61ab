/*
 * Writes and reads the versioned object frames that the controls and cells use for coding. Each
 * frame is a class name, a qint32 version and one length-counted byte block of fields. Both
 * directions pin the stream version, so the primitives' encoding does not depend on the stream's
 * default.
 */
#include "ModeSwitchCoding.h"

#include <QDataStream>
#include <QString>

namespace {

constexpr QDataStream::Version kModeSwitchCodingStreamVersion = QDataStream::Qt_6_0;

} // namespace

void ModeSwitchCoding_writeObject(QDataStream& stream, const char* className, int version, const QByteArray& fields)
{
    stream.setVersion(kModeSwitchCodingStreamVersion);
    stream << QByteArray(className) << static_cast<qint32>(version) << fields;
}

std::optional<ModeSwitchCodedObject> ModeSwitchCoding_readObject(QDataStream& stream, const char* className)
{
    stream.setVersion(kModeSwitchCodingStreamVersion);
    QByteArray name;
    qint32 version = 0;
    QByteArray fields;
    stream >> name;
    // The name has already been consumed even when it does not match, so the stream is not left at
    // the start of the object.
    if (stream.status() != QDataStream::Ok || name != QByteArray(className))
        return std::nullopt;
    stream >> version >> fields;
    if (stream.status() != QDataStream::Ok)
        return std::nullopt;
    return ModeSwitchCodedObject{version, std::move(fields)};
}

void ModeSwitchCoding_writeAction(QDataStream& stream, const std::string& action)
{
    stream << QByteArray::fromStdString(action);
}

std::string ModeSwitchCoding_readAction(QDataStream& stream)
{
    QByteArray action;
    stream >> action;
    return action.toStdString();
}

void ModeSwitchCoding_writeConditionalTarget(QDataStream& stream, const void*)
{
    // A zero presence byte is always written, whatever the target.
    stream << static_cast<qint8>(0);
}

void* ModeSwitchCoding_readConditionalTarget(QDataStream& stream)
{
    qint8 present = 0;
    stream >> present;
    // The presence byte is read only to keep the stream in step; the answer is null in every case.
    return nullptr;
}
