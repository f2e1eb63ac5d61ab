#pragma once

// A media object of a given length, described as drag and drop describes a
// linked file. The real descriptor, not a stand-in under its id: the other
// tests of the program register drag and drop's classes, and the registry
// keeps whichever came first.

#include "Archive/CPersistentType.h"
#include "Archive/DB_Archive.h"
#include "DragDrop_RegisterPersistentTypes.h"
#include "Files/DD_DragFileDescriptor.h"
#include "Media/AS_MediaObj.h"

class FxLengthMedia;
template <> struct DB_ClassId<FxLengthMedia> { static constexpr uint16_t value = 954; };

// Media whose length is known without loading a scene.
class FxLengthMedia : public AS_MediaObj {
public:
    FxLengthMedia() = default;
    FxLengthMedia(const UT_String& path, int32_t length) : AS_MediaObj(path), length(length)
    {
        SetDescriptor(new DD_DragFileDescriptor);
    }
    int32_t GetLength() const override { return length; }
    int32_t length = 0;
};

inline void RegisterMediaFixtures()
{
    DragDrop_RegisterPersistentTypes();
    static const CPersistentType<FxLengthMedia> media("FxLengthMedia");
}
