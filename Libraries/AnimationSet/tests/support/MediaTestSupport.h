#pragma once

// A stand-in for the file descriptors of drag and drop, stored under the
// plain file descriptor's id, and a media object of a given length.

#include "Archive/CPersistentObjBase.h"
#include "Archive/CPersistentType.h"
#include "Archive/DB_Archive.h"
#include "Media/AS_MediaObj.h"

class FxFileDescriptor;
class FxLengthMedia;
template <> struct DB_ClassId<FxFileDescriptor> { static constexpr uint16_t value = 69; };
template <> struct DB_ClassId<FxLengthMedia> { static constexpr uint16_t value = 954; };

class FxFileDescriptor : public CPersistentObjBase {
public:
    void Load(DB_Archive& archive) override { archive >> kind; }
    void Save(DB_Archive& archive) const override { archive << kind; }
    int32_t kind = 7;
};


// Media whose length is known without loading a scene.
class FxLengthMedia : public AS_MediaObj {
public:
    FxLengthMedia() = default;
    FxLengthMedia(const UT_String& path, int32_t length) : AS_MediaObj(path), length(length)
    {
        SetDescriptor(new FxFileDescriptor);
    }
    int32_t GetLength() const override { return length; }
    int32_t length = 0;
};

inline void RegisterMediaFixtures()
{
    static const CPersistentType<FxFileDescriptor> descriptor("DragFileDescriptor");
    static const CPersistentType<FxLengthMedia> media("FxLengthMedia");
}
