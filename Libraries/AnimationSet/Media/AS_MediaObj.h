#pragma once

#include "Memory/UT_ShareBase.h"
#include "String/UT_String.h"

#include <cstdint>
#include <memory>
#include <string>

class CPersistentObjBase;

// A file of the template library linked into the project, held through
// UT_SharePtr by the project's media manager and by the media-link levels.
// It keeps the file's place below one of the two template roots, so that a
// project keeps working when the library moves; a file below neither root is
// kept by its absolute path.
//
// Loading the file as a scene of its own (through the file drop of drag and
// drop) and the items drawn per frame come with the file-drop adapter; until
// then a media object has no scene and a length of 0.
class AS_MediaObj : public UT_ShareBase {
public:
    enum Root : int32_t { kGlobalRoot = 0, kLocalRoot = 1, kAbsolute = 2 };

    AS_MediaObj();
    // Links the file at the path.
    explicit AS_MediaObj(const UT_String& path);
    ~AS_MediaObj() override;

    // Root (one byte), path, then the file descriptor as a tagged object.
    // Writing fails without a descriptor rather than leave a hole.
    void Load(DB_Archive& archive) override;
    void Save(DB_Archive& archive) const override;

    // Two media objects are the same medium when their keys are equal byte
    // for byte. Computed from the stored location on first use and kept.
    const std::string& GetKey() const;

    int32_t GetMarker() const { return m_marker; }
    void SetMarker(int32_t marker) { m_marker = marker; }

    int32_t GetRoot() const { return m_root; }
    const std::string& GetRelativePath() const { return m_relativePath; }
    const UT_String& GetAbsolutePath() const;
    // The linked file's name.
    UT_String GetFileName() const;
    // Takes the kind of file it is (a file descriptor of drag and drop).
    void SetDescriptor(CPersistentObjBase* descriptor);
    const CPersistentObjBase* GetDescriptor() const { return m_descriptor.get(); }

    // Length in frames; 0 while no scene is loaded.
    virtual int32_t GetLength() const;
    bool IsLoaded() const { return false; }

    // The place of `path` below a template root: local first, then global;
    // false when below neither.
    static bool MakeRelative(const UT_String& path, std::string& relative, int32_t& root);
    // The root's folder joined with the relative path as a path component.
    static UT_String ResolvePath(const std::string& relative, int32_t root);

protected:
    // The file's place: below a template root, or its absolute path.
    int32_t m_root = kGlobalRoot;
    std::string m_relativePath;

private:
    void Locate(const UT_String& path);

    std::unique_ptr<CPersistentObjBase> m_descriptor;
    mutable UT_String m_absolutePath;
    mutable std::string m_key;
    mutable bool m_hasKey = false;
    int32_t m_marker = 0;
};
