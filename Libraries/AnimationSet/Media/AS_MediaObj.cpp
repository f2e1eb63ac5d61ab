/*
 * Links a media file by its place below a template root, archives that place with its file
 * descriptor, and on first use loads the file into a scene of its own through the installed
 * loader. The scene, palettes, length, per-frame items and boxes are mutable caches filled lazily
 * behind const methods. EnsureLoaded feeds GetScene, GetLength and PrepareItems, and PrepareItems
 * feeds GetItem, DrawFrame and GetFrameBox. A thread-local stack of files being loaded stops a
 * file from loading itself again.
 */
#include "Media/AS_MediaObj.h"

#include "Archive/CPersistentObjBase.h"
#include "Archive/CPersistentType.h"
#include "Archive/DB_Archive.h"
#include "Archive/DB_ClassIds.h"
#include "Archive/DB_Exception.h"
#include "Cells/AS_CellIterator.h"
#include "Color/CM_PaletteList.h"
#include "Composition/AS_SPCompositionOrder.h"
#include "Drawing/GR_RenderingServices.h"
#include "Files/DD_DragFile.h"
#include "FileUtils/UT_FileUtils.h"
#include "Levels/AS_DopeSheetLevelObj.h"
#include "Levels/AS_SoundLevel.h"
#include "Manager/TB_TemplateMgr.h"
#include "Render/AS_DopeSheetRenderData.h"
#include "Scene/CDopeSheetObj.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

namespace {

// Lexical only, so the filesystem is not consulted. For example, "a/./b/" becomes "a/b", while "/"
// keeps its slash because of the size check.
std::string MediaObjNormal(const std::string& path)
{
    std::string text = std::filesystem::path(path).lexically_normal().string();
    if (text.size() > 1 && text.back() == '/')
        text.pop_back();
    return text;
}

// The file descriptors of drag and drop: the plain one and its kinds.
bool MediaObjIsFileDescriptor(const CPersistentObjBase& object)
{
    // An object whose class has no registered id is never counted as a descriptor.
    const std::optional<uint16_t> id = CPersistentTypeBase::FindIdByObject(object);
    if (!id)
        return false;
    switch (*id) {
    case DB_ClassId<DD_DragFileDescriptor>::value:
    case DB_ClassId<DD_DragTemplateFileDescriptor>::value:
    case DB_ClassId<DD_DragSoundFileDescriptor>::value:
    case DB_ClassId<DD_DragImageFileDescriptor>::value:
    case DB_ClassId<DD_DragMovieFileDescriptor>::value:
        return true;
    default:
        return false;
    }
}

// The media files being loaded on this thread, outermost first. A media
// file can link itself, directly or through others: loading it again inside
// its own loading would never end.
std::vector<std::string>& MediaObjFilesBeingLoaded()
{
    // Being thread_local, each thread tracks only its own chain of nested loads.
    thread_local std::vector<std::string> files;
    return files;
}

// Also stops long chains of distinct files that never repeat a path.
constexpr std::size_t kMediaObjDeepestNesting = 16;

class MediaObjLoading {
public:
    explicit MediaObjLoading(std::string path) { MediaObjFilesBeingLoaded().push_back(std::move(path)); }
    // Pops the last entry, so guards must nest; the destructor runs when the scope ends, including
    // during stack unwinding.
    ~MediaObjLoading() { MediaObjFilesBeingLoaded().pop_back(); }
    MediaObjLoading(const MediaObjLoading&) = delete;
    MediaObjLoading& operator=(const MediaObjLoading&) = delete;

    static bool WouldRecurse(const std::string& path)
    {
        const std::vector<std::string>& files = MediaObjFilesBeingLoaded();
        // Compares the normalized paths that LoadMediaScene pushes.
        return files.size() >= kMediaObjDeepestNesting || std::find(files.begin(), files.end(), path) != files.end();
    }
};

} // namespace

AS_MediaObj::AS_MediaObj() = default;

AS_MediaObj::AS_MediaObj(const UT_String& path) { Locate(path); }

AS_MediaObj::~AS_MediaObj() = default;

void AS_MediaObj::Locate(const UT_String& path)
{
    if (!MakeRelative(path, m_relativePath, m_root)) {
        // Below neither root: only the absolute path finds it again.
        m_root = kAbsolute;
        m_relativePath = MediaObjNormal(path.str());
    }
    // Both caches derive from the root and relative path, so they must be rebuilt.
    m_absolutePath.Empty();
    m_hasKey = false;
}

bool AS_MediaObj::MakeRelative(const UT_String& path, std::string& relative, int32_t& root)
{
    const std::string file = MediaObjNormal(path.str());
    // The local root is tried first, so a file below both roots is stored against the local one.
    for (int32_t candidate : {int32_t(kLocalRoot), int32_t(kGlobalRoot)}) {
        const UT_String folderText = TB_TemplateMgr::Instance().GetRootFolder(candidate);
        // A root with no folder set is skipped.
        if (folderText.IsEmpty())
            continue;
        std::string folder = MediaObjNormal(folderText.str());
        // The slash keeps "/lib" from matching "/library/x". The size test keeps the root folder
        // itself from counting as a file below it.
        if (folder.back() != '/')
            folder += '/';
        if (file.size() > folder.size() && file.compare(0, folder.size(), folder) == 0) {
            // For example, folder "/lib/" and file "/lib/a/b.mov" give "a/b.mov".
            relative = file.substr(folder.size());
            root = candidate;
            return true;
        }
    }
    return false;
}

UT_String AS_MediaObj::ResolvePath(const std::string& relative, int32_t root)
{
    if (root == kAbsolute)
        return UT_String(MediaObjNormal(relative));
    std::string below = relative;
    // std::filesystem's operator/ replaces the left side when the right side is absolute, so a
    // leading separator would drop the root folder.
    if (!below.empty() && (below[0] == '\\' || below[0] == '/'))
        below.erase(0, 1);
    const std::string folder = TB_TemplateMgr::Instance().GetRootFolder(root).str();
    return UT_String(MediaObjNormal((std::filesystem::path(folder) / below).string()));
}

const UT_String& AS_MediaObj::GetAbsolutePath() const
{
    // Empty means not yet resolved, so an empty result is resolved again on the next call.
    if (m_absolutePath.IsEmpty())
        m_absolutePath = ResolvePath(m_relativePath, m_root);
    return m_absolutePath;
}

UT_String AS_MediaObj::GetFileName() const { return GetAbsolutePath().GetLastPathComponent(); }

void AS_MediaObj::SetDescriptor(CPersistentObjBase* descriptor) { m_descriptor.reset(descriptor); }

static AS_MediaSceneLoader& MediaObjSceneLoader()
{
    static AS_MediaSceneLoader loader;
    return loader;
}

void AS_MediaObj::SetSceneLoader(AS_MediaSceneLoader loader) { MediaObjSceneLoader() = std::move(loader); }

void AS_MediaObj::LoadMediaScene(DD_DragFile& file, const CPersistentObjBase* descriptor) const
{
    // A failure is kept: once set, the flag is never cleared here, so every later load returns at
    // once.
    if (m_loadFailed)
        return;
    // The old scene goes first, before the palette list it was given is replaced.
    m_scene.reset();
    m_palettes = std::make_unique<CM_PaletteList>();
    m_scene = std::make_unique<CDopeSheetObj>();
    m_scene->Init(1, UT_String("Media"), m_palettes.get());
    file.SetPath(GetAbsolutePath().c_str());
    // A file carrying its contents can load even when nothing exists at its path.
    m_carriedContents = file.HasContents();
    const AS_MediaSceneLoader& loader = MediaObjSceneLoader();
    const std::string path = MediaObjNormal(file.GetPath().str());
    bool placed = false;
    // Loading needs an installed loader, no recursion and no nesting past the depth limit, and
    // either carried bytes or an existing file.
    if (loader && !MediaObjLoading::WouldRecurse(path) && (m_carriedContents || UT_FileExists(file.GetPath()))) {
        MediaObjLoading loading(path);
        try {
            placed = loader(*m_scene, file, descriptor);
        } catch (...) {
            placed = false;
        }
    }
    // On failure both caches are dropped, so IsLoaded reports false.
    if (!placed) {
        m_scene.reset();
        m_palettes.reset();
        m_loadFailed = true;
    }
    // Forces GetLength to recount from the new scene.
    m_length = -1;
}

void AS_MediaObj::EnsureLoaded() const
{
    if (m_scene || m_loadFailed)
        return;
    // A file given by its path alone: no bytes travel.
    DD_DragFile byPath;
    byPath.SetPath(GetAbsolutePath().c_str());
    LoadMediaScene(byPath, m_descriptor.get());
}

bool AS_MediaObj::GetScene(AS_CellIterator& iterator) const
{
    EnsureLoaded();
    if (!m_scene)
        return false;
    iterator.Reset(m_scene.get(), m_scene->GetSPCompositionOrder());
    return true;
}

CM_PaletteList* AS_MediaObj::GetPaletteList() const
{
    EnsureLoaded();
    return m_palettes.get();
}

int32_t AS_MediaObj::GetLength() const
{
    // -1 marks "not computed". A result of 0 without a scene is cached as well.
    if (m_length != -1)
        return m_length;
    uint32_t longest = 0;
    AS_CellIterator iterator;
    if (GetScene(iterator)) {
        for (int32_t i = 0; i < m_scene->GetLevelCount(); ++i) {
            if (!m_scene->IsLevelRemoved(i))
                longest = std::max(longest, static_cast<uint32_t>(m_scene->GetLevelAtEntry(i)->GetLength()));
        }
    }
    // The clamp keeps the value within int32 and never equal to the -1 sentinel.
    m_length = static_cast<int32_t>(std::min<uint32_t>(longest, INT32_MAX));
    return m_length;
}

void AS_MediaObj::PrepareItems() const
{
    // The depth of an item becomes a scale, as a camera 2500 units from the
    // picture with a 30-degree view would show it.
    static const double kFocal = 2500.0 / std::tan(15.0 * M_PI / 180.0);
    if (m_itemsPrepared)
        return;
    EnsureLoaded();
    if (!m_scene)
        return;
    // Set before building, so a later call does not rebuild. A load failure returns earlier and
    // leaves the flag false.
    m_itemsPrepared = true;
    const int32_t length = GetLength();
    AS_CellIterator iterator;
    GetScene(iterator);
    // One item list and one box per frame, indexed by frame number.
    m_items.assign(static_cast<size_t>(length), {});
    m_frameBoxes.assign(static_cast<size_t>(length), UT_Box3());
    for (int32_t frame = 0; frame < length; ++frame) {
        AS_DopeSheetRenderData data;
        data.Build(iterator, frame, -1, nullptr, false, false, 0);
        m_frameBoxes[static_cast<size_t>(frame)] = data.GetBounds();
        // Each frame keeps what it shows, however many items that is.
        std::vector<AS_MediaItem>& items = m_items[static_cast<size_t>(frame)];
        items.reserve(data.GetElements().size());
        for (const AS_RenderElement& element : data.GetElements()) {
            AS_MediaItem item{element.matrix, element.level};
            const double z = item.matrix.m[14];
            item.matrix.m[14] = 0;
            // Depth becomes w = (kFocal − z) / kFocal. For example, z = 0 gives 1, and z at half
            // of kFocal gives 0.5.
            item.matrix.m[15] = static_cast<float>((kFocal - z) / kFocal);
            items.push_back(item);
        }
    }
}

int32_t AS_MediaObj::GetItemCount(int32_t frame) const
{
    if (frame < 0 || frame >= GetLength())
        return 0;
    // Built only after the bounds check, which itself loads through GetLength.
    PrepareItems();
    return static_cast<size_t>(frame) < m_items.size() ? static_cast<int32_t>(m_items[size_t(frame)].size()) : 0;
}

bool AS_MediaObj::GetItem(int32_t frame, int32_t k, UT_Matrix4& matrix, AS_DopeSheetLevelObj*& drawable) const
{
    // Does not build items. Until PrepareItems has run, directly or through GetItemCount,
    // DrawFrame or GetFrameBox, this returns false.
    if (frame < 0 || k < 0 || frame >= GetLength() || static_cast<size_t>(frame) >= m_items.size())
        return false;
    const std::vector<AS_MediaItem>& items = m_items[static_cast<size_t>(frame)];
    if (static_cast<size_t>(k) >= items.size())
        return false;
    matrix = items[static_cast<size_t>(k)].matrix;
    drawable = items[static_cast<size_t>(k)].drawable;
    return true;
}

void AS_MediaObj::DrawFrame(CGraphicOps& ops, int32_t frame) const
{
    PrepareItems();
    GR_RenderingServices* services = GR_RenderingServices::Installed();
    if (!services || frame < 0 || static_cast<size_t>(frame) >= m_items.size())
        return;
    const std::vector<AS_MediaItem>& items = m_items[static_cast<size_t>(frame)];
    if (items.empty())
        return;
    // The media's colour ids name its own palettes, not the project's.
    CM_PaletteList* const previousPalettes = services->SetPaletteList(ops, m_palettes.get());
    UT_Matrix4 saved;
    for (const AS_MediaItem& item : items) {
        if (!item.drawable)
            continue;
        // The model-view is read again and restored for each item, so item matrices never
        // compound.
        services->GetModelViewMatrix(ops, saved);
        services->SetModelViewMatrix(ops, item.matrix * saved);
        // Each item's level draws itself at the media frame, not the level frame.
        item.drawable->DrawFrame(ops, frame);
        services->SetModelViewMatrix(ops, saved);
    }
    services->SetPaletteList(ops, previousPalettes);
}

void AS_MediaObj::GetFrameBox(int32_t frame, UT_Box3& box) const
{
    PrepareItems();
    if (frame >= 0 && frame < GetLength() && static_cast<size_t>(frame) < m_frameBoxes.size())
        box = m_frameBoxes[static_cast<size_t>(frame)];
    else
        box.SetEmpty();
}

void AS_MediaObj::CollectSoundIds(std::vector<int32_t>& ids) const
{
    EnsureLoaded();
    if (!m_scene)
        return;
    for (int32_t i = 0; i < m_scene->GetLevelCount(); ++i) {
        // Appends to ids without clearing them. Removed levels and levels other than sound levels
        // are skipped.
        const auto* sounds = dynamic_cast<const AS_SoundLevel*>(m_scene->GetLevelAtEntry(i));
        if (sounds && !m_scene->IsLevelRemoved(i)) {
            std::vector<int32_t> own;
            sounds->GetSoundIds(own);
            ids.insert(ids.end(), own.begin(), own.end());
        }
    }
}

void AS_MediaObj::SetFrameRate(int32_t framesPerSecond)
{
    // Only a scene that is already loaded receives the rate.
    if (m_scene)
        m_scene->SetFrameRate(framesPerSecond);
}

void AS_MediaObj::Save(DB_Archive& archive) const
{
    if (!m_descriptor)
        throw DB_Exception();
    // Written as the root byte, the int32 length, the raw path bytes, then the descriptor object.
    archive << static_cast<unsigned char>(m_root);
    archive << static_cast<int32_t>(m_relativePath.size());
    archive.WriteBytes(m_relativePath.data(), static_cast<uint32_t>(m_relativePath.size()));
    archive.WriteObject(m_descriptor.get());
}

void AS_MediaObj::Load(DB_Archive& archive)
{
    unsigned char root = 0;
    int32_t length = 0;
    archive >> root >> length;
    // Roots above kAbsolute are refused.
    if (root > kAbsolute)
        archive.ThrowUnexpectedData();
    archive.CheckCount(length, 1);
    std::string path(static_cast<std::size_t>(length), '\0');
    if (length > 0)
        archive.ReadBytes(path.data(), static_cast<uint32_t>(length));
    // An absolute path must be non-empty and start with '/'.
    if (root == kAbsolute && (path.empty() || path[0] != '/'))
        archive.ThrowUnexpectedData();
    std::unique_ptr<CPersistentObjBase> descriptor(archive.ReadNewObject());
    // An object of any other class is dropped, leaving no descriptor, which Save then refuses.
    if (descriptor && !MediaObjIsFileDescriptor(*descriptor))
        descriptor.reset();
    // Members change only after every read has passed, so a throw leaves the object as it was.
    m_root = root;
    m_relativePath = std::move(path);
    m_descriptor = std::move(descriptor);
    m_absolutePath.Empty();
    m_hasKey = false;
}

const std::string& AS_MediaObj::GetKey() const
{
    if (!m_hasKey) {
        // For example, root 1 with "a/b.mov" gives "1:a/b.mov". The same file stored under
        // different roots yields different keys.
        m_key = std::to_string(m_root) + ":" + m_relativePath;
        m_hasKey = true;
    }
    return m_key;
}
