// Reads drag descriptors and payloads as they come off the pasteboard and
// drops them on a receiver. Bytes from any program must end in a descriptor,
// no descriptor, or no drop; never a crash or a leak. The first byte chooses
// whether the input is a descriptor alone or a descriptor and a payload
// (split at the second byte's position).

#include "DragDrop_RegisterPersistentTypes.h"
#include "Descriptors/DD_DragObjectDescriptorList.h"
#include "Drop/DD_DropReceiver.h"
#include "Levels/DD_DragLevelDescriptorKinds.h"
#include "Levels/DD_DragLevelDescriptorList.h"
#include "Pasteboard/DD_DragBridge.h"

#include <cstddef>
#include <cstdint>
#include <memory>

namespace {

class FuzzReceiver : public DD_DropReceiver {
public:
    FuzzReceiver()
    {
        AddAcceptedType(&DD_DragLevelDescriptorList::GetClassType());
        AddAcceptedType(&DD_DragVectorLevelDescriptor::GetClassType());
        AddAcceptedType(&DD_DragLevelDescriptor::GetClassType());
    }
};

void Walk(const DD_DragObjectDescriptor& descriptor, int depth)
{
    if (auto* level = dynamic_cast<const DD_DragLevelDescriptor*>(&descriptor)) {
        (void)level->GetTag();
        for (int32_t i = 0; i < level->GetRunCount(); ++i) {
            int32_t first = 0, length = 0;
            level->GetRun(static_cast<unsigned>(i), first, length);
        }
    }
    if (auto* levels = dynamic_cast<const DD_DragLevelDescriptorList*>(&descriptor))
        (void)levels->GetTags();
    if (auto* list = dynamic_cast<const DD_DragObjectDescriptorList*>(&descriptor); list && depth < 8) {
        for (int32_t i = 0; i < list->GetCount(); ++i)
            Walk(*list->GetAt(i), depth + 1);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const bool registered = (DragDrop_RegisterPersistentTypes(), true);
    (void)registered;
    if (size < 2)
        return 0;
    const bool withPayload = data[0] & 1;
    const size_t split = withPayload ? 2 + (data[1] % (size - 1)) : size;
    const DD_PasteboardBytes descriptorBytes(data + 2, data + std::min(split, size));
    const DD_PasteboardBytes payloadBytes(data + std::min(split, size), data + size);
    FuzzReceiver receiver;
    if (withPayload) {
        (void)DD_DropReceiver_performDrop(&receiver, 0, 0, 0, 0, 1, 1, payloadBytes, descriptorBytes);
        return 0;
    }
    std::unique_ptr<DD_DragObjectDescriptor> descriptor(DD_DragObjectDescriptor_fromData(descriptorBytes));
    if (descriptor) {
        (void)receiver.CanAccept(descriptor.get());
        Walk(*descriptor, 0);
    }
    return 0;
}
