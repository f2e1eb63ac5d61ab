/*
 * Test fixtures for levels and media. FxLevel fills the pure operations of AS_ClonableLevel with
 * fixed zero or empty answers, and it appends its own int32 `extra` to both the full and the
 * shared-less stored forms. Sound, drawing and camera levels bind that template to their kinds of
 * shared data. Together with FxMediaObj they take class ids 950–953, and RegisterFixtures
 * registers them, which must happen before tagged objects are read back. RecordingFileLayer stands
 * in for the drawing-file layer while it lives and logs each call as "verb path". NewArchive and
 * ByteWriter give in-memory archives and hand-built bytes.
 */
#pragma once

#include "Foundation/tests/support/ArchiveTestHelpers.h"

// Small levels over each kind of shared data, a media object with a stored
// form, a recording drawing-file layer and archive helpers for the document
// model's tests.

#include "AnimationSet_RegisterPersistentTypes.h"
#include "Archive/CPersistentType.h"
#include "Archive/DB_Archive.h"
#include "Archive/DB_Exception.h"
#include "Files/CMemFile.h"
#include "Levels/AS_ClonableLevel.h"
#include "Media/AS_MediaObj.h"
#include "Shared/AS_CommonDrawingLevel.h"
#include "Shared/AS_CommonLevel.h"
#include "Storage/DB_DrawingFiles.h"

#include <fcntl.h>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

// The declarations come first so the class-id specialisations can precede the class bodies.
class FxSoundLevel;
class FxDrawingLevel;
class FxCameraLevel;
class FxMediaObj;
template <> struct DB_ClassId<FxSoundLevel> { static constexpr uint16_t value = 950; };
template <> struct DB_ClassId<FxDrawingLevel> { static constexpr uint16_t value = 951; };
template <> struct DB_ClassId<FxCameraLevel> { static constexpr uint16_t value = 952; };
template <> struct DB_ClassId<FxMediaObj> { static constexpr uint16_t value = 953; };

// The pure operations of the level interface, answered trivially.
template <class Common, int32_t Kind> class FxLevel : public AS_ClonableLevel<Common> {
public:
    // The Kind template argument becomes the level's kind. The defaults give id −1 and no shared
    // data.
    explicit FxLevel(int32_t levelId = -1, Common* shared = nullptr)
        : AS_ClonableLevel<Common>(levelId, Kind, shared)
    {
    }

    // A field of the level's own after the template's part.
    void Load(DB_Archive& archive) override
    {
        // The base part is read before `extra`, matching Save, so the stored form is the base
        // bytes followed by four bytes of `extra`.
        AS_ClonableLevel<Common>::Load(archive);
        archive >> extra;
    }
    void Save(DB_Archive& archive) const override
    {
        AS_ClonableLevel<Common>::Save(archive);
        archive << extra;
    }
    void LoadWithoutShared(DB_Archive& archive) override
    {
        // The shared-less forms add `extra` in the same place, after the base part.
        AS_ClonableLevel<Common>::LoadWithoutShared(archive);
        archive >> extra;
    }
    void SaveWithoutShared(DB_Archive& archive) const override
    {
        AS_ClonableLevel<Common>::SaveWithoutShared(archive);
        archive << extra;
    }

    // These ignore cell edits and report zero spans and empty names, so a fixture level never has
    // exposed frames of its own.
    void SetSaved(int32_t) override {}
    int32_t GetExposedSpan() const override { return 0; }
    int32_t GetFirstExposedFrame() const override { return 0; }
    int32_t GetLastExposedFrame() const override { return 0; }
    UT_String GetFileExtension() const override { return ""; }
    UT_String GetSubfolderName() const override { return ""; }
    void InsertCells(int32_t, bool, int32_t, bool) override {}
    void DeleteCells(int32_t, int32_t) override {}

    int32_t extra = 0;
};

class FxSoundLevel : public FxLevel<AS_CommonSoundLevel, kAS_SoundKind> {
public:
    using FxLevel::FxLevel;
    AS_ClonableBase* Clone(int32_t newLevelId, bool) override
    {
        // The clone is given the same shared-data pointer and the new id. Note and folder are
        // copied, but `extra` is not, so it starts at 0.
        auto* clone = new FxSoundLevel(newLevelId, GetSharedData());
        CopyNoteAndFolderTo(*clone);
        return clone;
    }
};

class FxDrawingLevel : public FxLevel<AS_CommonDrawingLevel, kAS_VectorKind> {
public:
    using FxLevel::FxLevel;
    // Unlike the sound level, this clone copies neither note nor folder.
    AS_ClonableBase* Clone(int32_t newLevelId, bool) override { return new FxDrawingLevel(newLevelId, GetSharedData()); }
};

// No Clone of its own: the defaults answer.
class FxCameraLevel : public FxLevel<AS_CommonCameraLevel, kAS_CameraKind> {
public:
    using FxLevel::FxLevel;
};

class FxMediaObj : public AS_MediaObj {
public:
    FxMediaObj() = default;
    FxMediaObj(int32_t root, const char* path)
    {
        // The members are set directly, with no archive involved.
        m_root = root;
        m_relativePath = std::string(path);
    }
    // The root comes before the relative path, in both directions.
    void Load(DB_Archive& archive) override { archive >> m_root >> m_relativePath; }
    void Save(DB_Archive& archive) const override { archive << m_root << m_relativePath; }
};

inline void RegisterFixtures()
{
    // The function-local statics register each fixture type only once, however often this is
    // called; the library's own types are registered first.
    AnimationSet_RegisterPersistentTypes();
    static const CPersistentType<FxSoundLevel> sound("FxSoundLevel");
    static const CPersistentType<FxDrawingLevel> drawing("FxDrawingLevel");
    static const CPersistentType<FxCameraLevel> camera("FxCameraLevel");
    static const CPersistentType<FxMediaObj> media("FxMediaObj");
}

// A drawing-file layer that records every call; files "exist" when listed.
class RecordingFileLayer : public DB_DrawingFileLayer {
public:
    // The constructor installs this layer and keeps the one it replaced, and the destructor puts
    // that one back. Layers must therefore be destroyed in reverse order of creation.
    RecordingFileLayer() : m_previous(DB_SetDrawingFileLayer(this)) {}
    ~RecordingFileLayer() override { DB_SetDrawingFileLayer(m_previous); }

    bool FileExists(const UT_String& path) override
    {
        calls.push_back("exists " + path.str());
        // Existence is answered only from `files`. Nothing on disk is consulted, and each query is
        // logged.
        return files.count(path.str()) != 0;
    }
    void RemoveFile(const UT_String& path) override { calls.push_back("remove " + path.str()); }
    void RenameFile(const UT_String& from, const UT_String& to) override
    {
        calls.push_back("rename " + from.str() + " " + to.str());
    }
    void LoadVectorDrawing(const UT_String& path, GR_VectorDrawingObj&, CM_PaletteList*) override
    {
        calls.push_back("load " + path.str());
    }
    void SaveVectorDrawing(const UT_String& path, const GR_VectorDrawingObj&, CM_PaletteList*) override
    {
        calls.push_back("save " + path.str());
    }
    // Image loads and saves use the same "load" and "save" verbs as vector drawings, so
    // Calls("load") returns both kinds.
    void LoadImage(const UT_String& path, GR_BitmapDrawingObj&) override { calls.push_back("load " + path.str()); }
    void SaveImage(const UT_String& path, const GR_BitmapDrawingObj&) override
    {
        calls.push_back("save " + path.str());
    }

    // The recorded calls that start with `verb`, without it.
    std::vector<std::string> Calls(const std::string& verb) const
    {
        std::vector<std::string> found;
        for (const auto& call : calls) {
            // rfind with position 0 is a prefix test, and the trailing space keeps "load" from
            // matching a longer verb. For example, "rename a b" under "rename" yields "a b".
            if (call.rfind(verb + " ", 0) == 0)
                found.push_back(call.substr(verb.size() + 1));
        }
        return found;
    }

    std::set<std::string> files;
    std::vector<std::string> calls;

private:
    DB_DrawingFileLayer* m_previous;
};

using Bytes = std::vector<uint8_t>;

inline std::unique_ptr<DB_Archive> NewArchive(int32_t mode = DB_Archive::kModeTransfer)
{
    // The archive is built over a fresh in-memory file, in transfer mode unless told otherwise.
    return std::make_unique<DB_Archive>(new CMemFile(), mode);
}

// Builds archive bytes by hand.
struct ByteWriter {
    Bytes bytes;
    ByteWriter& u8(uint8_t v) { return raw(&v, 1); }
    ByteWriter& u16(uint16_t v) { return raw(&v, 2); }
    ByteWriter& u32(uint32_t v) { return raw(&v, 4); }
    ByteWriter& str(const std::string& s)
    {
        // A string is written as a u32 length and then its raw bytes, with no terminator: "ab"
        // gives a length of 2 and then two bytes.
        u32(static_cast<uint32_t>(s.size()));
        return raw(s.data(), s.size());
    }
    ByteWriter& raw(const void* p, size_t n)
    {
        // Bytes are copied in host order, so the integer helpers give little-endian output only on
        // little-endian hosts.
        const auto* b = static_cast<const uint8_t*>(p);
        bytes.insert(bytes.end(), b, b + n);
        return *this;
    }
};
