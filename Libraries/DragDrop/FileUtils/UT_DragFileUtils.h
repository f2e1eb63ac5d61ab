#pragma once

class DD_DragLevelDescriptor;
class UT_String;

// The file utilities that name or classify through drag descriptors; they sit
// with drag and drop so that the file layer stays below it.

// The localized name of the level's kind, indented six blanks per depth
// below 1. A descriptor of no known level kind gives the indentation alone.
UT_String UT_GetLevelDescriptorName(const DD_DragLevelDescriptor& descriptor);

// 1 template, 2 image, 3 movie, 4 sound, 0 anything else, by the descriptor
// that a file drop would make for the path.
int UT_GetFileKind(const UT_String& path);
