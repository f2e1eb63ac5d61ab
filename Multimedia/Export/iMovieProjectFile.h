#pragma once

// An iMovie project file's text: Mac OS Roman on disk, UTF-8 here.

#include <optional>
#include <string>

// The text of the file; empty for a missing or unreadable file.
std::string iMovieProjectFile_read(const std::string& path);
// Encodes and writes the text in place of the file, atomically; false when
// a character has no Mac OS Roman form or the file cannot be written (the
// old file then stays as it was).
bool iMovieProjectFile_write(const std::string& path, const std::string& text);
std::optional<std::string> iMovieProjectFile_encode(const std::string& text);
