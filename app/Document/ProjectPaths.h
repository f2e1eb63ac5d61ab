#pragma once

#include <string>
#include <string_view>

// Path rules of project folders. A project is a folder with the extension
// "zvpd" holding its archive ("zvp"); a drawing file ("zvd") lies three
// folder levels below its project folder.

inline constexpr const char* kProjectDocumentType = "Quenlo Document";
inline constexpr const char* kDrawingDocumentType = "Quenlo Drawing";
inline constexpr const char* kProjectFolderExtension = "zvpd";
inline constexpr const char* kProjectArchiveExtension = "zvp";
inline constexpr const char* kDrawingFileExtension = "zvd";

// The document type of a path, by its extension (case-insensitively):
// drawings for "zvd", projects for everything else.
std::string ProjectPaths_documentTypeForPath(std::string_view path);

// The project folder that opening `path` as `type` means: the parent of an
// archive (extension exactly "zvp"), three levels above a drawing (exactly
// "zvd"), else the path itself. Empty for an unknown type.
std::string ProjectPaths_folderToOpen(std::string_view path, std::string_view type);

// The path with the extension "zvpd" in lower case: an extension that is
// "zvpd" in other capitals is replaced, any other gets ".zvpd" appended.
std::string ProjectPaths_withProjectExtension(std::string_view path);

// The archive of a project folder: its name without extension plus ".zvp".
std::string ProjectPaths_archiveName(std::string_view folder);

// The path made absolute, without ".", ".." or trailing slashes, with every
// symbolic link of its existing part resolved.
std::string ProjectPaths_canonical(std::string_view path);
// Whether the two paths name the same place once canonical.
bool ProjectPaths_isSameFolder(std::string_view a, std::string_view b);
// Whether `path` lies strictly below `folder`, comparing the canonical paths
// component by component and case-sensitively ("Walk.zvpd-old" is not inside
// "Walk.zvpd").
bool ProjectPaths_isInside(std::string_view path, std::string_view folder);

// What opening a project folder may do: the folder, every folder in it and
// its archive must be readable; a tree whose folders or plain files cannot
// be written opens after a warning. Links and single drawing files are not
// judged here: the open names those it cannot read.
enum ProjectAccess : int {
    kProjectUnreadable = 0,
    kProjectReadOnly = 1,
    kProjectWritable = 2,
};
ProjectAccess ProjectPaths_accessOfFolder(const std::string& folder);
