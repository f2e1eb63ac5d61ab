#pragma once

class DD_DragFile;
class DD_DragFileDescriptor;
class DD_DragLevelDescriptorList;
class DD_DragLevelList;
class DD_DragObject;

// What a drag object offers the library, wherever it stands among the
// entries of its descriptor and data lists: a level package (descriptors
// and levels) and a file with its descriptor. Absent parts are null.
struct TB_DragParts {
    DD_DragLevelDescriptorList* levelDescriptors = nullptr;
    DD_DragLevelList* levels = nullptr;
    DD_DragFile* file = nullptr;
    DD_DragFileDescriptor* fileDescriptor = nullptr;

    static TB_DragParts Find(DD_DragObject& dragObject);
};
