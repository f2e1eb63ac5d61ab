#pragma once

class DD_DragFileDescriptor;
class UT_String;

// A new descriptor of the file kind that the path's extension names (the
// text after the last '.' of the whole path, compared ignoring case), or
// null. The caller owns it.
DD_DragFileDescriptor* DD_CreateFileDescriptor(const UT_String& path);

// A new descriptor of the same kind as the given one; null for null and for
// a plain file descriptor.
DD_DragFileDescriptor* DD_CopyFileDescriptor(const DD_DragFileDescriptor* descriptor);
