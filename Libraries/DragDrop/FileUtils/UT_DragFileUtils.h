#pragma once

#include <cstdint>

class DD_DragLevelDescriptor;
class UT_String;

// The file utilities that name or classify through drag descriptors; they sit
// with drag and drop so that the file layer stays below it.

// The localized name of the level's kind, indented six blanks per depth
// below 1. A descriptor of no known level kind gives the indentation alone.
UT_String UT_GetLevelDescriptorName(const DD_DragLevelDescriptor& descriptor);

// The title of a level in a list of `levelCount` levels: six blanks for
// each depth below the descriptor's, then the localized name of its kind.
// The depth is read from files, so it is taken as 1 at least and as the
// number of levels at most (with no count: 65 at most).
UT_String UT_LevelDescriptorTitle(const DD_DragLevelDescriptor& descriptor, int32_t levelCount = 0);

// 1 template, 2 image, 3 movie, 4 sound, 0 anything else, by the descriptor
// that a file drop would make for the path.
int UT_GetFileKind(const UT_String& path);

class DD_DragFile;
class DD_DragFileDescriptor;
class DD_DragObject;

// A drag object carrying one file under `path` (every operation allowed):
// a copy of the source's bytes when it holds them, else the file at the
// source's path read whole. Null for an empty source (the descriptor is then
// deleted). Takes the descriptor; the caller owns the result.
DD_DragObject* UT_MakeFileDragObject(const UT_String& path, const DD_DragFile& source,
                                     DD_DragFileDescriptor* descriptor);
