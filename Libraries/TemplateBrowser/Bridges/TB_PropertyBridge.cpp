/*
 * Fills the template window's properties dialog from one catalog node. Each value is handed to the
 * window through one setter per field. The levels table is cleared and then refilled from the
 * level descriptors of a template node; these are read from the template's in-memory data store
 * when it has one, else from its file on disk. Fields are set first, then the table and thumbnail,
 * and reloadData comes last so the window shows the finished state.
 */
#include "Bridges/TB_PropertyBridge.h"

#include "Archive/DB_Archive.h"
#include "Files/CDiskFile.h"
#include "Files/TB_ZarvonixTemplateReader.h"
#include "FileUtils/UT_DragFileUtils.h"
#include "Levels/DD_DragLevelDescriptor.h"
#include "Levels/DD_DragLevelDescriptorList.h"
#include "Nodes/TB_CatalogNode.h"
#include "Nodes/TB_ZarvonixTemplate.h"
#include "Store/DD_DragDataStore.h"
#include "Text/ByteSizeText.h"

#include <fcntl.h>

#include <memory>

namespace {

// The template's level descriptors: from the bytes it holds, else from its
// file. None when the file cannot be read or is no template.
std::unique_ptr<DD_DragLevelDescriptorList> ReadLevelDescriptors(TB_ZarvonixTemplate& templateNode)
{
    try {
        // Held bytes win: once a store exists, its contents are the only source, even when they
        // are not a valid template.
        if (DD_DragDataStore* store = templateNode.GetDataStore(false)) {
            // The reader starts at the store's current position, so it is rewound to read from the
            // first byte.
            store->Rewind();
            TB_ZarvonixTemplateReader reader(store->GetArchive(), true);
            if (reader.IsValid())
                return std::unique_ptr<DD_DragLevelDescriptorList>(reader.GetLevelDescriptors(true));
            return nullptr;
        }
        DB_Archive archive(CDiskFile::OpenFile(templateNode.GetDiskPath(), O_RDONLY), DB_Archive::kModeFile);
        TB_ZarvonixTemplateReader reader(archive, true);
        if (reader.IsValid())
            return std::unique_ptr<DD_DragLevelDescriptorList>(reader.GetLevelDescriptors(true));
    } catch (...) {
        // A file that cannot be opened or read lists no levels; the other
        // fields are shown all the same.
    }
    return nullptr;
}

// Clears every field, the levels table and the picture, then reloads, as a fill does with a null
// node.
void EmptyDialog(void* controller)
{
    const UT_String empty;
    TB_PropertyController_setArtistName(controller, empty);
    TB_PropertyController_setCopyright(controller, empty);
    TB_PropertyController_setFileName(controller, empty);
    TB_PropertyController_setFileLocation(controller, empty);
    TB_PropertyController_setFileSize(controller, empty);
    TB_PropertyController_setFileType(controller, empty);
    TB_PropertyController_setFileVersion(controller, empty);
    TB_PropertyController_setFileModificationDate(controller, nullptr);
    TB_PropertyController_deleteAllItems(controller);
    TB_PropertyController_setThumbnail(controller, nullptr);
    TB_PropertyController_reloadData(controller);
}

} // namespace

UT_String TB_PropertyBridge_levelTitle(const DD_DragLevelDescriptor& descriptor, int32_t levelCount)
{
    // A count of 0 or less is passed on as 1.
    return UT_LevelDescriptorTitle(descriptor, levelCount > 0 ? levelCount : 1);
}

int64_t TB_PropertyBridge_frameCount(const DD_DragLevelDescriptor& descriptor)
{
    // Run entries come in pairs; the second of each pair is added: {a, 3, b, 5} gives 8. An
    // unpaired last value is not counted.
    int64_t frames = 0;
    const std::vector<int32_t>& entries = descriptor.GetRunEntries();
    for (size_t i = 1; i < entries.size(); i += 2)
        frames += entries[i];
    return frames;
}

void TB_PropertyController_fill(void* controller, TB_Node* node, const UT_String& location)
{
    if (!node) {
        EmptyDialog(controller);
        return;
    }
    TB_PropertyController_setArtistName(controller, node->GetArtist());
    TB_PropertyController_setCopyright(controller, node->GetCopyright());
    TB_PropertyController_setFileName(controller, node->GetName());
    TB_PropertyController_setFileLocation(controller, location);

    UT_String size;
    // A catalog shows a fixed localized text instead of a byte count.
    if (dynamic_cast<TB_CatalogNode*>(node)) {
        size.FormatLocalized("CATALOG_SIZE_FORMAT");
    } else {
        const UT_String sizeText =
            CString_byteSizeString(node->GetSize(), kCString_StandardByteSizeOptions, true).value_or(UT_String());
        size.FormatLocalized("PROPERTIES_DIALOG_SIZE_FORMAT", &sizeText, static_cast<unsigned>(node->GetSize()));
    }
    TB_PropertyController_setFileSize(controller, size);
    TB_PropertyController_setFileType(controller, node->GetTypeText());
    TB_PropertyController_setFileVersion(controller, node->GetVersion());
    // The setter takes a pointer, so the date is held in a local for the call.
    const TB_Date date = node->GetDate();
    TB_PropertyController_setFileModificationDate(controller, &date);

    // The table is emptied first, so rows from the previously shown node never stay beside the new
    // ones.
    TB_PropertyController_deleteAllItems(controller);
    if (auto* templateNode = dynamic_cast<TB_ZarvonixTemplate*>(node)) {
        if (std::unique_ptr<DD_DragLevelDescriptorList> list = ReadLevelDescriptors(*templateNode)) {
            const int32_t count = list->GetCount();
            for (int32_t i = 0; i < count; ++i) {
                // Entries that are not level descriptors are skipped; the full count is still used
                // to place each title's depth.
                const auto* descriptor = dynamic_cast<const DD_DragLevelDescriptor*>(list->GetAt(i));
                if (!descriptor)
                    continue;
                UT_String frames;
                frames.Format("%lld", static_cast<long long>(TB_PropertyBridge_frameCount(*descriptor)));
                TB_PropertyController_addLevel(controller, TB_PropertyBridge_levelTitle(*descriptor, count), frames);
            }
        }
    }
    NSImageRef picture = TB_Cell_thumbnail(node);
    TB_PropertyController_setThumbnail(controller, picture);
    // TB_Cell_thumbnail hands over one reference and the dialog takes its own, so the caller's
    // reference is released here.
    BM_NSObjectRelease(picture);
    TB_PropertyController_reloadData(controller);
}
