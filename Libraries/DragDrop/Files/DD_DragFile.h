#pragma once

#include "Archive/CPersistentObjBase.h"
#include "String/UT_String.h"

#include <cstdint>

// A file given by its path, optionally with its bytes, as every file drag
// carries it: a drop in another project, or of a template that exists only in
// memory, can then work without the source file.
class DD_DragFile : public CPersistentObjBase {
public:
    DD_DragFile() = default;
    // Measures the file and, with `load`, reads it whole. A file that cannot
    // be opened or read, or of 4 GiB or more, raises its CFileException.
    DD_DragFile(const UT_String& path, bool load);
    // Bytes already in memory (new[]); freed with the object when `owns`.
    DD_DragFile(const UT_String& path, uint8_t* contents, uint32_t size, bool owns);
    ~DD_DragFile() override;
    DD_DragFile(const DD_DragFile&) = delete;
    DD_DragFile& operator=(const DD_DragFile&) = delete;

    // Path, size, has-contents byte, then the bytes when they travel.
    void Load(DB_Archive& archive) override;
    void Save(DB_Archive& archive) const override;

    virtual UT_String GetPath() const { return m_path; }
    virtual void SetPath(const char* path) { m_path = path; }
    // After the last '/', else the last '\\', else the whole path.
    virtual UT_String GetFileName() const;
    virtual uint32_t GetSize() const { return m_size; }
    virtual bool HasContents() const { return m_hasContents; }
    virtual bool OwnsContents() const { return m_ownsContents; }
    // With `takeOwnership` on owned bytes the caller frees them (delete[]).
    virtual uint8_t* GetContents(bool takeOwnership);
    // A new[] copy the caller frees.
    virtual uint8_t* CopyContents() const;
    // Writes the bytes into a new file at `path`; an existing file (or link)
    // there is never written through, so a name planted by someone else
    // fails instead. True without contents, untouched disk.
    virtual bool WriteToFile(const UT_String& path) const;

private:
    void FreeContents();

    UT_String m_path;
    uint32_t m_size = 0;
    bool m_hasContents = false;
    uint8_t* m_contents = nullptr;
    bool m_ownsContents = false;
};
