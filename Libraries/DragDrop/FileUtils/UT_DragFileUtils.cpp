#include "FileUtils/UT_DragFileUtils.h"

#include "Files/DD_DragFileDescriptorKinds.h"
#include "Files/DD_FileDescriptorFactory.h"
#include "Levels/DD_DragLevelDescriptorKinds.h"
#include "String/UT_String.h"

#include <algorithm>
#include <memory>
#include <string>

namespace {

const char* LevelKindKey(const DD_DragLevelDescriptor& descriptor)
{
    struct Entry {
        const DD_DragObjectType& kind;
        const char* key;
    };
    const Entry entries[] = {
        {DD_DragVectorLevelDescriptor::GetClassType(), "IDS_VECTOR"},
        {DD_DragBitmapLevelDescriptor::GetClassType(), "IDS_BITMAP_BMP"},
        {DD_DragMediaLinkLevelDescriptor::GetClassType(), "IDS_MEDIA_LINK_LEVEL"},
        {DD_DragSoundLevelDescriptor::GetClassType(), "IDS_SOUND"},
        {DD_DragCameraLevelDescriptor::GetClassType(), "IDS_CAMERA"},
        {DD_DragPegLevelDescriptor::GetClassType(), "IDS_PEG"},
    };
    for (const Entry& entry : entries) {
        if (descriptor.IsA(entry.kind))
            return entry.key;
    }
    return nullptr;
}

} // namespace

UT_String UT_GetLevelDescriptorName(const DD_DragLevelDescriptor& descriptor)
{
    // Depths come from template files; a damaged one must not make a huge
    // string.
    constexpr int32_t kMaxIndent = 64;
    const int32_t steps = std::min(std::max(descriptor.GetDepth() - 1, 0), kMaxIndent);
    std::string indent(static_cast<size_t>(steps) * 6, ' ');
    UT_String name(indent.c_str());
    if (const char* key = LevelKindKey(descriptor))
        name = name + UT_String::Localized(key);
    return name;
}

int UT_GetFileKind(const UT_String& path)
{
    const std::unique_ptr<DD_DragFileDescriptor> descriptor(DD_CreateFileDescriptor(path));
    if (!descriptor)
        return 0;
    if (descriptor->IsA(DD_DragTemplateFileDescriptor::GetClassType()))
        return 1;
    if (descriptor->IsA(DD_DragImageFileDescriptor::GetClassType()))
        return 2;
    if (descriptor->IsA(DD_DragMovieFileDescriptor::GetClassType()))
        return 3;
    if (descriptor->IsA(DD_DragSoundFileDescriptor::GetClassType()))
        return 4;
    return 0;
}
