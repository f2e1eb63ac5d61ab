/*
 * Chooses icons and draws thumbnails for library nodes. Analyse sorts the node by its class, or by
 * the file kind of its path. For a template it reads the level descriptors from the given store or
 * from the file and records which kinds of level occur, how many levels there are, and whether any
 * level spans several frames. Compose turns that analysis into a small named icon, or into a 128 x
 * 128 picture drawn in layers: first a background, then either a combination picture with one
 * large kind icon or a single-kind icon.
 */
#include "Thumbnails/TB_ThumbnailComposer.h"

#include "Archive/DB_Archive.h"
#include "FileUtils/UT_DragFileUtils.h"
#include "Files/CDiskFile.h"
#include "Files/TB_ZarvonixTemplateReader.h"
#include "GraphicsContexts/GraphicsContext.h"
#include "Images/NSImages.h"
#include "Levels/DD_DragLevelDescriptorKinds.h"
#include "Levels/DD_DragLevelDescriptorList.h"
#include "Nodes/TB_ImageFileNode.h"
#include "Nodes/TB_MovieFileNode.h"
#include "Nodes/TB_SoundFileNode.h"
#include "Nodes/TB_ZarvonixTemplate.h"
#include "Store/DD_DragDataStore.h"

#include <fcntl.h>
#include <memory>

namespace {

enum class NodeKind { kOther = 0, kTemplate = 1, kImage = 2, kMovie = 3, kSound = 4 };

// The node's class is checked first. A null node, or one of another class, falls back to the file
// kind of `path`, whose values 1 to 4 match the enum's numbers.
NodeKind KindOf(TB_Node* node, const UT_String& path)
{
    if (dynamic_cast<TB_ZarvonixTemplate*>(node))
        return NodeKind::kTemplate;
    if (dynamic_cast<TB_MovieFileNode*>(node))
        return NodeKind::kMovie;
    if (dynamic_cast<TB_SoundFileNode*>(node))
        return NodeKind::kSound;
    if (dynamic_cast<TB_ImageFileNode*>(node))
        return NodeKind::kImage;
    const int kind = UT_GetFileKind(path);
    return kind >= 1 && kind <= 4 ? static_cast<NodeKind>(kind) : NodeKind::kOther;
}

void Look(const DD_DragLevelDescriptorList& descriptors, TB_ThumbnailComposer::Analysis& result)
{
    // The count includes every entry, even entries that are not level descriptors and so set no
    // flag.
    result.levelCount = descriptors.GetCount();
    for (int32_t i = 0; i < descriptors.GetCount(); ++i) {
        const auto* level = dynamic_cast<const DD_DragLevelDescriptor*>(descriptors.GetAt(i));
        if (!level)
            continue;
        // Each level sets at most one kind flag, tested in this order.
        if (dynamic_cast<const DD_DragVectorLevelDescriptor*>(level) ||
            dynamic_cast<const DD_DragBitmapLevelDescriptor*>(level))
            result.graphic = true;
        else if (dynamic_cast<const DD_DragSoundLevelDescriptor*>(level))
            result.sound = true;
        else if (dynamic_cast<const DD_DragCameraLevelDescriptor*>(level))
            result.camera = true;
        else if (dynamic_cast<const DD_DragPegLevelDescriptor*>(level))
            result.peg = true;
        // Runs are scanned only until one is longer than one frame. For example, run lengths 1, 1,
        // 3 set the flag at the third run, and the runs of later levels are then skipped.
        for (int32_t run = 0; !result.severalFrames && run < level->GetRunCount(); ++run) {
            int32_t first = 0, length = 0;
            level->GetRun(static_cast<unsigned>(run), first, length);
            result.severalFrames = length > 1;
        }
    }
}

// The combination picture of several kinds of level, by the first row
// that matches.
const char* CombinationPicture(const TB_ThumbnailComposer::Analysis& a)
{
    const bool g = a.graphic, s = a.sound, p = a.peg, c = a.camera;
    // For example, peg and camera levels alone fail the first four rows and match the fifth,
    // giving "T_Icone_multi_small_1a". A single kind matches no row and gives null.
    if (p && c && s && g)
        return "T_Icone_multi_small_3";
    if (p && c && (s || g))
        return "T_Icone_multi_small_2c";
    if (s && p && g)
        return "T_Icone_multi_small_2a";
    if (s && c && g)
        return "T_Icone_multi_small_2b";
    if (p && (s || g || c))
        return "T_Icone_multi_small_1a";
    if (c && (s || g))
        return "T_Icone_multi_small_1b";
    if (s && g)
        return "T_Icone_multi_small_1c";
    return nullptr;
}

void Draw(const char* name, float x, float y)
{
    // A picture missing from the bundle is skipped, and nothing is drawn in its place.
    if (NSImageRef picture = NSImageRef_imageNamed(name))
        NSImageRef_compositeToPoint(picture, x, y, NSCompositeSourceOver);
}

} // namespace

TB_ThumbnailComposer::TB_ThumbnailComposer(const UT_String& path, TB_Node* node) : m_path(path), m_node(node) {}

void TB_ThumbnailComposer::AnalyseTemplate(DD_DragDataStore* store, Analysis& result) const
{
    try {
        std::unique_ptr<DB_Archive> disk;
        DB_Archive* archive = nullptr;
        if (store) {
            // The store may have been read before, so it is rewound first.
            store->Rewind();
            archive = &store->GetArchive();
        } else {
            disk = std::make_unique<DB_Archive>(CDiskFile::OpenFile(m_path, O_RDONLY), DB_Archive::kModeFile);
            archive = disk.get();
        }
        TB_ZarvonixTemplateReader reader(*archive, true);
        if (reader.IsValid() && reader.GetLevelDescriptors(false))
            Look(*reader.GetLevelDescriptors(false), result);
    } catch (...) {
        // An unreadable template shows the background alone.
    }
}

TB_ThumbnailComposer::Analysis TB_ThumbnailComposer::Analyse(DD_DragDataStore* store) const
{
    Analysis result;
    switch (KindOf(m_node, m_path)) {
    case NodeKind::kImage:
        // Media files have fixed analyses. Movies and sounds count as spanning several frames.
        result.graphic = true;
        result.levelCount = 1;
        break;
    case NodeKind::kMovie:
        result.graphic = result.severalFrames = true;
        result.levelCount = 1;
        break;
    case NodeKind::kSound:
        result.sound = result.severalFrames = true;
        result.levelCount = 1;
        break;
    case NodeKind::kTemplate:
        AnalyseTemplate(store, result);
        break;
    case NodeKind::kOther:
        break;
    }
    return result;
}

NSImageRef TB_ThumbnailComposer::Compose(bool small, NSImageRef image, DD_DragDataStore* store) const
{
    const Analysis a = Analyse(store);
    if (small) {
        // Kinds are tested in the order graphic, sound, camera, peg. The result is a shared named
        // image, or the caller's `image` when no kind was found.
        if (a.graphic)
            return NSImageRef_imageNamed("T_Icone_small_graphic");
        if (a.sound)
            return NSImageRef_imageNamed("T_Icone_small_sound");
        if (a.camera)
            return NSImageRef_imageNamed("T_Icone_small_camera");
        if (a.peg)
            return NSImageRef_imageNamed("T_Icone_small_peg");
        return image;
    }
    NSImageRef target = image ? image : NSImageRef_imageWithSize(kThumbnailSize, kThumbnailSize);
    // The focus is locked here and unlocked below, so every draw in between goes into `target`.
    NSImageRef_lockFocus(target);
    Draw(a.severalFrames ? "combined_multiplef_128x128" : "combined_128x128", 0, 0);
    // Exactly one level uses the single-kind icon. Several levels of a single kind find no
    // combination row and also fall through to the single-kind icon.
    const char* combination = a.levelCount != 1 ? CombinationPicture(a) : nullptr;
    if (combination) {
        Draw(combination, 0, 11);
        // The large icon shows the first of graphic, sound or camera that is present; peg never
        // gets a large icon.
        if (a.graphic)
            Draw("T_Icone_multi_big_graphic", 0, 51);
        else if (a.sound)
            Draw("T_Icone_multi_big_sound", 0, 51);
        else if (a.camera)
            Draw("T_Icone_multi_big_camera", 0, 51);
    } else if (a.graphic) {
        Draw("T_Icone_unic_graphic", 0, 11);
    } else if (a.sound) {
        Draw("T_Icone_unic_sound", 0, 11);
    } else if (a.camera) {
        Draw("T_Icone_unic_camera", 0, 11);
    } else if (a.peg) {
        Draw("T_Icone_unic_peg", 0, 11);
    }
    NSImageRef_unlockFocus(target);
    return target;
}
