/*
 * Keeps export settings as a property-list dictionary and reads and writes atoms in it. Lookups go
 * through QT_ParentOf, which picks the named branch or falls back to the root, and QT_FindAtom,
 * which throws 'nilp' for a missing or non-data atom. The video and sound wrappers fix the branch
 * to 'vide' or 'soun'. Insertion creates branches as needed, and the enable checks read two
 * top-level one-byte atoms. Containers are converted to and from XML property-list bytes held in a
 * block, and the big-endian helpers pack numbers inside atom data.
 */
#include "MovieExport/QT_Atoms.h"

#include "MovieExport/QT_Exception.h"
#include "PropertyList/PlistXml.h"

#include <cstring>
#include <iostream>
#include <string_view>

extern "C" {
#include <libavformat/avformat.h>
}

namespace {

const uint32_t kVideo = QT_FourCC("vide");
const uint32_t kSound = QT_FourCC("soun");

const PlistValue* QT_ParentOf(const QT_AtomContainer& container, uint32_t parentType)
{
    const PlistValue* parent = container.Find(QT_AtomKey(parentType));
    // A branch key holding something other than a dictionary counts as missing, so the lookup
    // falls back to the root.
    return parent && parent->AsDictionary() ? parent : &container;
}

// The reference points into the container and holds only until that atom or its branch is
// replaced.
const PlistValue::Data& QT_FindAtom(const QT_AtomContainer& container, uint32_t parentType, uint32_t type)
{
    const PlistValue* atom = QT_ParentOf(container, parentType)->Find(QT_AtomKey(type));
    if (!atom || !atom->AsData())
        throw QT_Exception(kQT_NilPointer);
    return *atom->AsData();
}

PlistValue::Data& QT_FindAtom(QT_AtomContainer& container, uint32_t parentType, uint32_t type)
{
    // The mutable overload reuses the const search; casting the result back is valid because the
    // container passed in is itself mutable.
    const auto& found = QT_FindAtom(static_cast<const QT_AtomContainer&>(container), parentType, type);
    return const_cast<PlistValue::Data&>(found);
}

bool QT_EnabledByte(const QT_AtomContainer& settings, uint32_t type)
{
    // The handle takes the atom's own size, so an empty atom reads as off; a missing atom throws,
    // which is why callers check QT_HasTopAtom first.
    QT_Handle byte(1);
    QT_CopyAtomDataToHandle(settings, 0, type, byte.Get());
    return byte.GetSize() > 0 && byte.Get()->bytes[0] != 0;
}

bool QT_HasTopAtom(const QT_AtomContainer& settings, uint32_t type)
{
    // Only a data value at the root counts; a dictionary under that key does not.
    const PlistValue* atom = settings.Find(QT_AtomKey(type));
    return atom && atom->AsData();
}

void QT_DumpChildren(const PlistValue& atom, int depth, std::ostream& out)
{
    const PlistValue::Dictionary* children = atom.AsDictionary();
    if (!children)
        return;
    // Only dictionaries have children, so data atoms print one line and stop the recursion. Every
    // line shows ID 1, the only ID used.
    for (const auto& [key, child] : *children) {
        out << std::string(size_t(depth), '\t') << "+++ atom type: '" << key << "', ID: 1 +++\n";
        QT_DumpChildren(child, depth + 1, out);
    }
}

} // namespace

std::string QT_AtomKey(uint32_t type)
{
    std::string key(4, ' ');
    // Highest byte first: QT_FourCC("vide") gives the key "vide".
    for (int i = 0; i < 4; ++i)
        key[size_t(i)] = char((type >> (24 - 8 * i)) & 0xff);
    return key;
}

void QT_SetAtomData(QT_AtomContainer& container, uint32_t parentType, uint32_t type, std::size_t size,
                    const void* data)
{
    PlistValue::Data& atom = QT_FindAtom(container, parentType, type);
    const auto* bytes = static_cast<const uint8_t*>(data);
    // assign replaces the whole atom, so its size becomes exactly `size`, growing or shrinking.
    atom.assign(bytes, bytes + size);
}

void QT_GetAtomData(const QT_AtomContainer& container, uint32_t parentType, uint32_t type, std::size_t size,
                    void* destination)
{
    const PlistValue::Data& atom = QT_FindAtom(container, parentType, type);
    // A larger atom throws before any byte is written; a smaller one leaves the rest of
    // `destination` untouched.
    if (atom.size() > size)
        throw QT_Exception(-50);
    if (!atom.empty())
        std::memcpy(destination, atom.data(), atom.size());
}

void QT_CopyAtomDataToHandle(const QT_AtomContainer& container, uint32_t parentType, uint32_t type,
                             QT_BlockRef block)
{
    const PlistValue::Data& atom = QT_FindAtom(container, parentType, type);
    // The atom is looked up first, so a missing atom reports 'nilp' even when the block is also
    // null.
    if (!block)
        throw QT_Exception(-109);
    block->bytes = atom;
}

void QT_SetVideoAtomData(QT_AtomContainer& c, uint32_t type, std::size_t size, const void* data)
{
    QT_SetAtomData(c, kVideo, type, size, data);
}
void QT_GetVideoAtomData(const QT_AtomContainer& c, uint32_t type, std::size_t size, void* destination)
{
    QT_GetAtomData(c, kVideo, type, size, destination);
}
void QT_CopyVideoAtomDataToHandle(const QT_AtomContainer& c, uint32_t type, QT_BlockRef block)
{
    QT_CopyAtomDataToHandle(c, kVideo, type, block);
}
void QT_SetSoundAtomData(QT_AtomContainer& c, uint32_t type, std::size_t size, const void* data)
{
    QT_SetAtomData(c, kSound, type, size, data);
}
void QT_GetSoundAtomData(const QT_AtomContainer& c, uint32_t type, std::size_t size, void* destination)
{
    QT_GetAtomData(c, kSound, type, size, destination);
}
void QT_CopySoundAtomDataToHandle(const QT_AtomContainer& c, uint32_t type, QT_BlockRef block)
{
    QT_CopyAtomDataToHandle(c, kSound, type, block);
}

void QT_InsertAtomData(QT_AtomContainer& container, uint32_t parentType, uint32_t type, std::size_t size,
                       const void* data)
{
    PlistValue::Dictionary* root = container.AsDictionary();
    if (!root)
        throw QT_Exception(-50);
    PlistValue::Dictionary* parent = root;
    if (parentType != 0) {
        PlistValue& branch = (*root)[QT_AtomKey(parentType)];
        // An absent branch, or one holding data, becomes an empty dictionary; any data under that
        // key is lost.
        if (!branch.AsDictionary())
            branch = PlistValue::Dictionary{};
        parent = branch.AsDictionary();
    }
    const auto* bytes = static_cast<const uint8_t*>(data);
    (*parent)[QT_AtomKey(type)] = PlistValue::Data(bytes, bytes + size);
}

bool QT_IsVideoEnabled(const QT_AtomContainer& settings)
{
    const bool video = QT_HasTopAtom(settings, QT_FourCC("envi"));
    const bool sound = QT_HasTopAtom(settings, QT_FourCC("enso"));
    // Example: only 'enso' present with byte 0 gives video off (no 'envi') and sound off (its
    // byte). With both atoms present, both bytes are ignored.
    if (video == sound)
        return true;
    return video && QT_EnabledByte(settings, QT_FourCC("envi"));
}

bool QT_IsSoundEnabled(const QT_AtomContainer& settings)
{
    const bool video = QT_HasTopAtom(settings, QT_FourCC("envi"));
    const bool sound = QT_HasTopAtom(settings, QT_FourCC("enso"));
    if (video == sound)
        return true;
    return sound && QT_EnabledByte(settings, QT_FourCC("enso"));
}

void QT_DumpAtomContainer(const QT_AtomContainer& container, std::ostream& out)
{
    out << "+++ atom container +++\n";
    QT_DumpChildren(container, 1, out);
}

void QT_DumpAtomContainer(const QT_AtomContainer& container) { QT_DumpAtomContainer(container, std::cout); }

uint32_t QT_GetVersion() { return avformat_version(); }

QT_BlockRef QT_NewBlockFromContainer(const QT_AtomContainer& container)
{
    const std::string xml = PlistXml_Write(container);
    QT_BlockRef block = QT_NewBlock(xml.size());
    // The block holds the XML text alone, with no terminating zero.
    std::memcpy(block->bytes.data(), xml.data(), xml.size());
    return block;
}

std::optional<QT_AtomContainer> QT_ContainerFromBlock(QT_BlockRef block)
{
    if (!block || block->bytes.empty())
        return std::nullopt;
    // Parse failures and a non-dictionary root both give an empty result instead of an exception.
    try {
        PlistValue value = PlistXml_Read(
            std::string_view(reinterpret_cast<const char*>(block->bytes.data()), block->bytes.size()));
        if (!value.AsDictionary())
            return std::nullopt;
        return value;
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

void QT_PutBE32(uint8_t* at, uint32_t value)
{
    // Example: 0x12345678 is stored as bytes 12 34 56 78.
    for (int i = 0; i < 4; ++i)
        at[i] = uint8_t(value >> (24 - 8 * i));
}
uint32_t QT_GetBE32(const uint8_t* at)
{
    return (uint32_t(at[0]) << 24) | (uint32_t(at[1]) << 16) | (uint32_t(at[2]) << 8) | uint32_t(at[3]);
}
void QT_PutBE16(uint8_t* at, uint16_t value)
{
    at[0] = uint8_t(value >> 8);
    at[1] = uint8_t(value);
}
uint16_t QT_GetBE16(const uint8_t* at) { return uint16_t((at[0] << 8) | at[1]); }
