#pragma once

#include "String/UT_String.h"

class DD_DragFile;

// The local path of a dropped file for the one step that imports it: the
// file's own path, or, when its bytes travel, a copy written under the
// file's name (numbered when taken) in the user's private temporary folder,
// created exclusively so that no file or link put there by someone else is
// written through. The copy is removed when this object goes.
class DD_LocalFileCopy {
public:
    // Raises the CFileException of the write when the copy cannot be made.
    explicit DD_LocalFileCopy(const DD_DragFile& file);
    ~DD_LocalFileCopy();
    DD_LocalFileCopy(const DD_LocalFileCopy&) = delete;
    DD_LocalFileCopy& operator=(const DD_LocalFileCopy&) = delete;

    const UT_String& GetPath() const { return m_path; }
    bool IsTemporary() const { return m_temporary; }

private:
    UT_String m_path;
    bool m_temporary = false;
};
