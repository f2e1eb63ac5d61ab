#pragma once

#include "String/UT_String.h"

#include <optional>
#include <vector>

class CAnimationSetObj;
class CFileException;

// Why the drawing file at `path` cannot be read, as one line naming the file
// and the cause (missing, a dangling link, a link loop, a folder, a pipe or
// a device, no permission); nothing when it is a plain file that opens. It
// never blocks: nothing is read.
std::optional<UT_String> DB_DrawingFileProblem(const UT_String& path);

// The line for a drawing file whose reading failed with `error`: the cause
// found at the path when there is one, else the error's own text.
UT_String DB_DrawingFileFailure(const UT_String& path, const CFileException& error);

// One line for each drawing file that the set's live levels refer to and
// that cannot be read, in scene and level order, each file once.
std::vector<UT_String> DB_UnreadableDrawingFiles(const CAnimationSetObj& set);
