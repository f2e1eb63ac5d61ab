// Reads template images as they come from a folder or a drop: a header, a
// version text, two strings and the two lists. Any bytes must end in a
// template, no template, or the archive's exception; never a crash, a leak,
// or an allocation out of proportion to the input (a catalog scan reads
// every ".zvx" file of a folder this way).

#include "Archive/DB_Exception.h"
#include "DragDrop_RegisterPersistentTypes.h"
#include "Files/CFileException.h"
#include "Files/TB_TemplateDropReader.h"
#include "Files/TB_ZarvonixTemplateReader.h"
#include "Levels/DD_DragLevelDescriptorList.h"
#include "Payload/DD_DragLevelList.h"
#include "Store/DD_DragDataStore.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include <sanitizer/allocator_interface.h>

namespace {

// The largest single allocation allowed while one input is read.
size_t g_allocationLimit = 0;

void WatchAllocation(const volatile void*, size_t size)
{
    if (g_allocationLimit && size > g_allocationLimit)
        __builtin_trap();
}

void IgnoreFree(const volatile void*) {}

// A read cut short loads the archive's error texts once; that table is the
// program's, not the input's, so it is read before any limit is set.
void LoadErrorTexts()
{
    DD_DragDataStore store(new uint8_t[1], 0);
    try {
        TB_ZarvonixTemplateReader reader(store.GetArchive(), true);
    } catch (const DB_Exception&) {
    } catch (const CFileException&) {
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const bool registered =
        (DragDrop_RegisterPersistentTypes(), LoadErrorTexts(),
         __sanitizer_install_malloc_and_free_hooks(WatchAllocation, IgnoreFree), true);
    (void)registered;
    auto* bytes = new uint8_t[size ? size : 1];
    if (size)
        std::memcpy(bytes, data, size);
    DD_DragDataStore store(bytes, static_cast<uint32_t>(size));
    // The memory file grows in steps of 1 KiB; every count is bounded by
    // the bytes that remain.
    g_allocationLimit = 16 * size + 64 * 1024;
    try {
        TB_ZarvonixTemplateReader reader(store.GetArchive(), true);
        if (reader.IsValid() && reader.GetState() == TB_ZarvonixTemplateReader::kBodyRead) {
            if (reader.GetLevelDescriptors(false)->GetCount() != reader.GetLevels(false)->GetCount())
                __builtin_trap();
        }
    } catch (const DB_Exception&) {
    } catch (const CFileException&) {
    }
    try {
        store.Rewind();
        std::unique_ptr<DD_DragLevelDescriptorList> descriptors;
        std::unique_ptr<DD_DragLevelList> levels;
        if (TB_ReadDroppedTemplate(store.GetArchive(), descriptors, levels) && (!descriptors || !levels))
            __builtin_trap();
    } catch (const DB_Exception&) {
    } catch (const CFileException&) {
    }
    g_allocationLimit = 0;
    return 0;
}
