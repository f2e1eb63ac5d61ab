#pragma once

#include "Archive/CPersistentObjBase.h"
#include "Files/CMemFile.h"

#include <cstdint>
#include <memory>

class DB_Archive;

// A block of bytes with its own transfer archive (mode 1): document objects
// written through it embed their content instead of naming files. Inside
// another archive it is one length-prefixed run of bytes that the outer
// archive never parses, so its object numbering is its own.
class DD_DragDataStore : public CPersistentObjBase {
public:
    DD_DragDataStore();
    // A copy of `size` bytes; the store frees `bytes` (new[]) afterwards.
    DD_DragDataStore(uint8_t* bytes, uint32_t size);
    // Over a copy of `data` (none gives an empty store): the store's writes
    // never reach the caller's bytes.
    explicit DD_DragDataStore(CMemFile::DataRef data);
    ~DD_DragDataStore() override;
    DD_DragDataStore(const DD_DragDataStore&) = delete;
    DD_DragDataStore& operator=(const DD_DragDataStore&) = delete;

    // Size (uint32), then the whole content from byte 0.
    void Load(DB_Archive& archive) override;
    void Save(DB_Archive& archive) const override;

    // Valid until Load or DetachData replaces it.
    DB_Archive& GetArchive() const { return *m_archive; }
    // Back to byte 0 with fresh object numbering, to read what was written.
    void Rewind();
    uint32_t GetSize() const;
    // The content, GetSize() bytes, never null. The same object until Load,
    // DetachData or destruction; writing through the archive changes it.
    const CMemFile::DataRef& GetData() const;
    // Hands the content over and starts again empty (current version,
    // position 0).
    CMemFile::DataRef DetachData();

private:
    std::unique_ptr<DB_Archive> m_archive;
};
