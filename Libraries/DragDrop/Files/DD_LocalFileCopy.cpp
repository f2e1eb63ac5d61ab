/*
 * Gives the importer a local path for a dropped file. A file without contents is used where it
 * lies, while one with contents is written into the temporary folder under a free name and
 * unlinked again by the destructor.
 */
#include "Files/DD_LocalFileCopy.h"

#include "Files/CFileException.h"
#include "Files/DD_DragFile.h"
#include "FileManager/NSTemporaryDirectory.h"

#include <cerrno>
#include <string>
#include <unistd.h>

namespace {

// A dragged name is only ever a name: never a path into another folder.
std::string DD_LocalFileCopySafeName(const UT_String& fileName)
{
    std::string name = fileName.str();
    // "../x" becomes ".._x", and names that would mean the folder itself or its parent fall back
    // to "dropped".
    for (char& c : name) {
        if (c == '/' || c == '\0')
            c = '_';
    }
    if (name.empty() || name == "." || name == "..")
        name = "dropped";
    return name;
}

} // namespace

DD_LocalFileCopy::DD_LocalFileCopy(const DD_DragFile& file)
{
    if (!file.HasContents()) {
        m_path = file.GetPath();
        return;
    }
    const std::string folder = NSTemporaryDirectory();
    if (folder.empty())
        throw CFileException(EACCES, "");
    const std::string name = DD_LocalFileCopySafeName(file.GetFileName());
    const size_t dot = name.rfind('.');
    // A leading dot is part of the base, so ".hidden" keeps its whole name and gets no extension.
    const std::string base = dot == std::string::npos || dot == 0 ? name : name.substr(0, dot);
    const std::string extension = dot == std::string::npos || dot == 0 ? std::string() : name.substr(dot);
    // "clip.wav" is tried as "clip.wav", then "clip (2).wav" and so on. Only a name that already
    // exists moves on; any other write failure is raised at once.
    for (int n = 1; n < 10000; ++n) {
        const std::string candidate =
            folder + "/" + base + (n == 1 ? std::string() : " (" + std::to_string(n) + ")") + extension;
        try {
            file.WriteToFile(UT_String(candidate));
        } catch (const CFileException& e) {
            if (e.GetError() == EEXIST)
                continue;
            throw;
        }
        m_path = UT_String(candidate);
        m_temporary = true;
        return;
    }
    throw CFileException(EEXIST, (folder + "/" + name).c_str());
}

DD_LocalFileCopy::~DD_LocalFileCopy()
{
    if (m_temporary)
        ::unlink(m_path.c_str());
}
