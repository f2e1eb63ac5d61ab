#pragma once

// The settings of the export components as atom containers: a property-list
// dictionary in which an atom is the entry keyed by its four characters,
// an atom with children a dictionary and a data atom a data value. Every
// multi-byte number inside a data atom is big-endian. The lookups take the
// child with ID 1, the only ID these containers use.

#include "MovieExport/QT_Handle.h"
#include "PropertyList/PlistValue.h"

#include <cstddef>
#include <cstdint>
#include <iosfwd>
#include <optional>
#include <string>

using QT_AtomContainer = PlistValue;

std::string QT_AtomKey(uint32_t type);

// Finds the atom `type` under the root's child `parentType` (the root
// itself when there is no such child) and writes, reads or copies its data.
// A missing atom raises QT_Exception 'nilp'; reading an atom larger than
// `size` raises a parameter error, a smaller one is copied as it is.
void QT_SetAtomData(QT_AtomContainer& container, uint32_t parentType, uint32_t type, std::size_t size,
                    const void* data);
void QT_GetAtomData(const QT_AtomContainer& container, uint32_t parentType, uint32_t type, std::size_t size,
                    void* destination);
// The block is resized to the atom's data.
void QT_CopyAtomDataToHandle(const QT_AtomContainer& container, uint32_t parentType, uint32_t type,
                             QT_BlockRef block);

// The video ('vide') and sound ('soun') branches of an exporter's settings.
void QT_SetVideoAtomData(QT_AtomContainer& container, uint32_t type, std::size_t size, const void* data);
void QT_GetVideoAtomData(const QT_AtomContainer& container, uint32_t type, std::size_t size, void* destination);
void QT_CopyVideoAtomDataToHandle(const QT_AtomContainer& container, uint32_t type, QT_BlockRef block);
void QT_SetSoundAtomData(QT_AtomContainer& container, uint32_t type, std::size_t size, const void* data);
void QT_GetSoundAtomData(const QT_AtomContainer& container, uint32_t type, std::size_t size, void* destination);
void QT_CopySoundAtomDataToHandle(const QT_AtomContainer& container, uint32_t type, QT_BlockRef block);

// Adds (or replaces) a data atom under the root's child `parentType`, made
// when missing; 0 puts it at the top level.
void QT_InsertAtomData(QT_AtomContainer& container, uint32_t parentType, uint32_t type, std::size_t size,
                       const void* data);

// The top-level one-byte atoms 'envi' and 'enso': with both or neither,
// both media are on; with one alone, its medium is on as its byte says and
// the other is off.
bool QT_IsVideoEnabled(const QT_AtomContainer& settings);
bool QT_IsSoundEnabled(const QT_AtomContainer& settings);

// The atom tree, one line per atom, indented by a tab per level.
void QT_DumpAtomContainer(const QT_AtomContainer& container, std::ostream& out);
void QT_DumpAtomContainer(const QT_AtomContainer& container);

// The version of the media libraries (libavformat's), never 0 once linked.
uint32_t QT_GetVersion();

// A container as the bytes that the user defaults keep, and back; bytes that
// are not a dictionary's property list give none.
QT_BlockRef QT_NewBlockFromContainer(const QT_AtomContainer& container);
std::optional<QT_AtomContainer> QT_ContainerFromBlock(QT_BlockRef block);

// Big-endian numbers inside data atoms.
void QT_PutBE32(uint8_t* at, uint32_t value);
uint32_t QT_GetBE32(const uint8_t* at);
void QT_PutBE16(uint8_t* at, uint16_t value);
uint16_t QT_GetBE16(const uint8_t* at);
