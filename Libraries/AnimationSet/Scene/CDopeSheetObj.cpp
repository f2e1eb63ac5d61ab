/*
 * Keeps a scene's levels as owned entries in insertion order, each with removed flags, plus an
 * id-to-level map rebuilt from those entries. It also holds the scene's two composition orders,
 * cached by AdoptOrders. Adding a level hands it project objects through the installed services
 * and adds a node to every order. Removing a level only marks it, so its entry survives until
 * SetLevelsSaved purges it after a committed save. Load reads into locals and assigns the members
 * only once every read and check has passed.
 */
#include "Scene/CDopeSheetObj.h"

#include "Archive/DB_Archive.h"
#include "Archive/DB_ReadNewObjectOf.h"
#include "Composition/AS_CompositionOrder.h"
#include "Composition/AS_SPCompositionOrder.h"
#include "Levels/AS_ClonableBase.h"
#include "Levels/AS_DopeSheetLevelObj.h"
#include "Scene/AS_SceneLevelServices.h"
#include "Storage/DB_FileOps.h"
#include "Storage/DB_SaveLog.h"

#include <algorithm>
#include <cstdio>

namespace {

// The smallest stored level or order: its class tag.
constexpr uint32_t kMinStoredObject = 2;

// This returns true when the folder already exists or was just created.
bool IsFolderOrMade(const UT_String& path)
{
    // Through the save's file operations, which see every change a save makes.
    DB_FileOps& ops = DB_GetFileOps();
    return ops.IsDirectory(path.str()) || ops.CreateFolder(path.str());
}

// Detaches a second archive over the same file however reading ends.
struct DetachOnExit {
    DB_Archive& archive;
    // This runs during unwinding as well, for example after ThrowUnexpectedData.
    ~DetachOnExit() { archive.DetachFile(); }
};

} // namespace

CDopeSheetObj::CDopeSheetObj() = default;

// Orders go first: they may still ask the scene for its levels.
CDopeSheetObj::~CDopeSheetObj()
{
    m_orders.clear();
    m_entries.clear();
}

void CDopeSheetObj::Init(int32_t sceneId, const UT_String& name, CM_PaletteList* paletteList)
{
    m_sceneId = sceneId;
    m_name = name;
    m_paletteList = paletteList;
    m_orders.clear();
    // Slot 0 must hold the exposure-sheet order and slot 1 the scene-planning order, because
    // AdoptOrders casts by index. Existing levels are kept.
    m_orders.push_back(std::make_unique<AS_DSCompositionOrder>(this));
    m_orders.push_back(std::make_unique<AS_SPCompositionOrder>(this));
    AdoptOrders();
}

void CDopeSheetObj::CreateDefaultLevels(int32_t width, int32_t height)
{
    const AS_SceneLevelServices& services = AS_GetSceneLevelServices();
    // Both ids are taken even when a service is missing. From counter 2000, the camera gets 2001
    // and the drawing 2002.
    const int32_t cameraId = NewLevelId();
    if (services.createCamera) {
        AS_DopeSheetLevelObj* camera =
            services.createCamera(cameraId, UT_String::Localized("IDS_CAMERA"), 10, width, height);
        // If no camera is created, m_camera is left unchanged. A null drawing level is ignored by
        // AddLevel.
        if (camera) {
            m_camera = camera;
            AddLevel(camera);
        }
    }
    const int32_t drawingId = NewLevelId();
    if (services.createVectorLevel)
        AddLevel(services.createVectorLevel(drawingId, UT_String::Localized("IDS_VECTOR")));
}

void CDopeSheetObj::GiveProjectObjects(AS_DopeSheetLevelObj* level) const
{
    const AS_SceneLevelServices& services = AS_GetSceneLevelServices();
    const int32_t kind = level->GetKind();
    // Vector and bitmap levels get the palette list, and media links get the media manager; other
    // kinds get nothing here.
    if ((kind == kAS_VectorKind || kind == kAS_BitmapKind) && services.setPaletteList)
        services.setPaletteList(level, m_paletteList);
    if (kind == kAS_MediaLinkKind && services.setMediaManager)
        services.setMediaManager(level, m_mediaManager);
}

void CDopeSheetObj::AddLevel(AS_DopeSheetLevelObj* level)
{
    if (!level)
        return;
    GiveProjectObjects(level);
    const int32_t levelId = level->GetLevelId();
    // The map still holds removed levels until the next purge, so an id being re-added finds its
    // old entry.
    auto found = m_levels.find(levelId);
    if (found == m_levels.end()) {
        m_entries.push_back({std::unique_ptr<AS_DopeSheetLevelObj>(level), 0, 0});
        m_levels[levelId] = level;
    } else {
        AS_DopeSheetLevelObj* old = found->second;
        for (LevelEntry& entry : m_entries) {
            if (entry.level.get() == old) {
                // Reset destroys the old level, which is why m_camera and the map are redirected
                // afterwards.
                entry.level.reset(level);
                entry.removed = 0;
                entry.removeFilesOnSave = 0;
            }
        }
        // The camera would otherwise point at the destroyed object.
        if (m_camera == old)
            m_camera = level;
        found->second = level;
    }
    // Every order receives the node, whether the level is new or a replacement.
    for (auto& order : m_orders)
        order->AddNode(levelId, 1);
}

void CDopeSheetObj::RemoveLevel(int32_t levelId, int32_t removeFilesOnSave)
{
    // A removed level is still found here. An unknown id marks nothing but still removes the order
    // nodes.
    AS_DopeSheetLevelObj* level = FindLevel(levelId);
    for (LevelEntry& entry : m_entries) {
        if (level && entry.level.get() == level) {
            entry.removed = 1;
            entry.removeFilesOnSave = removeFilesOnSave;
            level->ReleaseDrawings();
        }
    }
    for (auto& order : m_orders)
        order->RemoveNodeOfKey(levelId);
    // The sheet would otherwise show no column while columns are left.
    AS_DSCompositionOrder* sheet = GetDSCompositionOrder();
    if (sheet && sheet->GetCount() == 0 && sheet->GetNodeCount() > 0)
        sheet->SetNodeShown(0, 1);
}

int32_t CDopeSheetObj::CloneLevel(int32_t levelId, int32_t newLevelId, bool withCells)
{
    if (newLevelId == -1)
        newLevelId = NewLevelId();
    // A missing or non-clonable source adds nothing, yet the id is still returned. A null clone is
    // ignored by AddLevel.
    if (auto* clonable = dynamic_cast<AS_ClonableBase*>(FindLevel(levelId)))
        AddLevel(clonable->Clone(newLevelId, withCells));
    return newLevelId;
}

int32_t CDopeSheetObj::DuplicateLevel(int32_t levelId, int32_t newLevelId, bool withCells)
{
    if (newLevelId == -1)
        newLevelId = NewLevelId();
    // Unlike a clone, a duplicate gets a name that no live level uses.
    if (auto* clonable = dynamic_cast<AS_ClonableBase*>(FindLevel(levelId)))
        AddLevel(clonable->Duplicate(MakeUniqueLevelName(clonable->GetName()), newLevelId, withCells));
    return newLevelId;
}

int32_t CDopeSheetObj::FindCloneSibling(int32_t levelId) const
{
    const auto* level = dynamic_cast<const AS_ClonableBase*>(FindLevel(levelId));
    if (!level)
        return -1;
    for (const LevelEntry& entry : m_entries) {
        const auto* other = dynamic_cast<const AS_ClonableBase*>(entry.level.get());
        // Only live levels other than the given one count; the first one that shares data wins.
        if (!entry.removed && other && other != level && other->SharesDataWith(level))
            return other->GetLevelId();
    }
    return -1;
}

AS_DopeSheetLevelObj* CDopeSheetObj::FindLevel(int32_t levelId) const
{
    auto found = m_levels.find(levelId);
    return found == m_levels.end() ? nullptr : found->second;
}

void CDopeSheetObj::RenameLevel(int32_t levelId, const UT_String& name)
{
    if (AS_DopeSheetLevelObj* level = FindLevel(levelId))
        level->SetName(name);
}

int32_t CDopeSheetObj::HasLevelNamed(const UT_String& name) const
{
    for (const LevelEntry& entry : m_entries) {
        if (!entry.removed && entry.level->GetName().CompareNoCase(name) == 0)
            return 1;
    }
    return 0;
}

UT_String CDopeSheetObj::MakeUniqueLevelName(const UT_String& name) const
{
    // If "Drawing 3" is taken, the trailing number is dropped and "Drawing 2", "Drawing 3" and so
    // on are tried in turn. If a plain "Drawing" is taken, the result is "Drawing 2".
    if (!HasLevelNamed(name))
        return name;
    std::string base = name.str();
    const size_t blank = base.rfind(' ');
    int number = 0;
    if (blank != std::string::npos && std::sscanf(base.c_str() + blank + 1, "%d", &number) == 1)
        base.resize(blank);
    for (int suffix = 2;; ++suffix) {
        UT_String candidate(base + " " + std::to_string(suffix));
        if (!HasLevelNamed(candidate))
            return candidate;
    }
}

int32_t CDopeSheetObj::GetLastUsedFrame() const
{
    int32_t last = 0;
    if (const AS_DSCompositionOrder* sheet = GetDSCompositionOrder()) {
        // The result is 0 when there is no sheet or no level. Positions without a level are
        // skipped.
        for (int32_t position = 0; position < sheet->GetCount(); ++position) {
            if (const AS_DopeSheetLevelObj* level = sheet->GetLevelAt(position))
                last = std::max(last, level->GetLastExposedFrame());
        }
    }
    return last;
}

void CDopeSheetObj::SetLevelsRemoved()
{
    // Every entry releases its drawings, removed or not; the removed flags are left untouched.
    for (LevelEntry& entry : m_entries)
        entry.level->ReleaseDrawings();
}

void CDopeSheetObj::SetLevelsSaved(int32_t flag)
{
    // Purging first keeps removed levels from being marked saved.
    PurgeRemovedLevels();
    for (LevelEntry& entry : m_entries)
        entry.level->SetSaved(flag);
}

AS_DSCompositionOrder* CDopeSheetObj::GetDSCompositionOrder() const { return m_dsOrder; }

AS_SPCompositionOrder* CDopeSheetObj::GetSPCompositionOrder() const { return m_spOrder; }

void CDopeSheetObj::SetMediaManager(AS_MediaManager* mediaManager)
{
    m_mediaManager = mediaManager;
    // All entries receive the manager again, removed ones included, and drawing levels receive the
    // palette list again.
    for (LevelEntry& entry : m_entries)
        GiveProjectObjects(entry.level.get());
}

void CDopeSheetObj::SetFrameRate(int32_t framesPerSecond)
{
    const AS_SceneLevelServices& services = AS_GetSceneLevelServices();
    if (!services.setFrameRate)
        return;
    for (LevelEntry& entry : m_entries) {
        const int32_t kind = entry.level->GetKind();
        if (kind == kAS_SoundKind || kind == kAS_MediaLinkKind)
            services.setFrameRate(entry.level.get(), framesPerSecond);
    }
}

void CDopeSheetObj::SetCameraSize(uint32_t width, uint32_t height)
{
    const AS_SceneLevelServices& services = AS_GetSceneLevelServices();
    if (!services.setCameraSize)
        return;
    for (LevelEntry& entry : m_entries) {
        if (entry.level->GetKind() == kAS_CameraKind)
            services.setCameraSize(entry.level.get(), static_cast<double>(width), static_cast<double>(height));
    }
}

void CDopeSheetObj::SetProjectPath(const UT_String& path)
{
    m_projectPath = path;
    const UT_String sceneFolder = GetSceneFolder();
    for (LevelEntry& entry : m_entries)
        entry.level->SetFolderPath(entry.level->GetKind() == kAS_SoundKind ? path : sceneFolder);
}

UT_String CDopeSheetObj::GetSceneFolder() const
{
    char folder[32];
    // Id 7 gives "Scene-007" and id 1234 gives "Scene-1234". Thirty-two bytes hold any int32 id.
    std::snprintf(folder, sizeof folder, "Scene-%3.3i", m_sceneId);
    return m_projectPath.AppendingPathComponent(UT_String(folder));
}

int32_t CDopeSheetObj::CreateFolders() const
{
    const UT_String sceneFolder = GetSceneFolder();
    for (const UT_String& folder : {sceneFolder.AppendingPathComponent("Bitmap"),
                                    sceneFolder.AppendingPathComponent("Drawing"),
                                    m_projectPath.AppendingPathComponent("Sound")}) {
        // Folders made before a failure are left in place.
        if (!IsFolderOrMade(folder))
            return 0;
    }
    return 1;
}

// The levels journal their files first, then the scene's folder follows, so
// a save that fails before its commit leaves the scene on disk.
void CDopeSheetObj::RemoveFolders()
{
    // Removed entries journal their files too. The scene folder is removed only when a project
    // path is set.
    for (LevelEntry& entry : m_entries)
        entry.level->RemoveFiles();
    if (!m_projectPath.IsEmpty())
        DB_RemoveFolder(GetSceneFolder());
}

bool CDopeSheetObj::RemovedFilesGo(size_t index) const
{
    const LevelEntry& removed = m_entries[index];
    if (!removed.removeFilesOnSave)
        return false;
    const auto* clonable = dynamic_cast<const AS_ClonableBase*>(removed.level.get());
    // Files that are not shared go with their owner.
    if (!clonable || clonable->IsUnshared())
        return true;
    // Shared data goes with the last of its holders: every other holder must
    // be a removed level of this scene that comes before it.
    int32_t holdersBefore = 0;
    for (size_t i = 0; i < index; ++i) {
        const auto* other = dynamic_cast<const AS_ClonableBase*>(m_entries[i].level.get());
        if (m_entries[i].removed && other && other->SharesDataWith(clonable))
            ++holdersBefore;
    }
    // With a share count of 3 and two earlier removed holders, 3 == 2 + 1 and the files go. If one
    // holder is still live, 3 != 1 + 1 and they stay.
    return clonable->GetShareCount() == holdersBefore + 1;
}

void CDopeSheetObj::RecordRemovedLevelFiles() const
{
    for (size_t i = 0; i < m_entries.size(); ++i) {
        // This runs only from a file-mode Save, between the levels and the scene fields.
        if (m_entries[i].removed && RemovedFilesGo(i))
            m_entries[i].level->RemoveFiles();
    }
}

void CDopeSheetObj::PurgeRemovedLevels()
{
    for (auto it = m_entries.begin(); it != m_entries.end();) {
        if (!it->removed) {
            ++it;
            continue;
        }
        // Clearing the camera keeps it from pointing at the level that erase is about to destroy.
        if (m_camera == it->level.get())
            m_camera = nullptr;
        it = m_entries.erase(it);
    }
    // The map is rebuilt because erased entries freed the levels it pointed at.
    RebuildLevelTable();
}

void CDopeSheetObj::RebuildLevelTable()
{
    m_levels.clear();
    for (const LevelEntry& entry : m_entries)
        m_levels[entry.level->GetLevelId()] = entry.level.get();
}

void CDopeSheetObj::AdoptOrders()
{
    // A wrong type in either slot leaves that cached pointer null; Load refuses such orders before
    // this point.
    m_dsOrder = m_orders.size() > 0 ? dynamic_cast<AS_DSCompositionOrder*>(m_orders[0].get()) : nullptr;
    m_spOrder = m_orders.size() > 1 ? dynamic_cast<AS_SPCompositionOrder*>(m_orders[1].get()) : nullptr;
    for (auto& order : m_orders)
        order->SetOwner(this);
}

void CDopeSheetObj::Save(DB_Archive& archive) const
{
    // Removed levels stay in memory until the save has committed (a failed
    // save must record their removal again), and are never written.
    int32_t kept = 0;
    for (const LevelEntry& entry : m_entries)
        kept += entry.removed ? 0 : 1;
    // The write order is: live-level count, live levels, scene id and name, a visibility byte when
    // the version is above 28, order count and orders, id counter, then the camera id. Load reads
    // back in the same order.
    archive << kept;
    for (const LevelEntry& entry : m_entries) {
        if (!entry.removed)
            archive.WriteObject(entry.level.get());
    }
    if (archive.GetMode() == DB_Archive::kModeFile)
        RecordRemovedLevelFiles();
    archive << m_sceneId << m_name;
    if (archive.GetVersion() > 28)
        archive << static_cast<uint8_t>(m_visible ? 1 : 0);
    archive << static_cast<int32_t>(m_orders.size());
    for (const auto& order : m_orders)
        archive.WriteObject(order.get());
    archive << m_levelIdCounter;
    // A missing or removed camera is written as -1.
    AS_WriteLevelId(archive, m_camera && !IsRemovedLevel(m_camera) ? m_camera->GetLevelId() : -1);
}

bool CDopeSheetObj::IsRemovedLevel(const AS_DopeSheetLevelObj* level) const
{
    for (const LevelEntry& entry : m_entries) {
        // A level that is not in the entries counts as not removed.
        if (entry.level.get() == level)
            return entry.removed != 0;
    }
    return false;
}

void CDopeSheetObj::Load(DB_Archive& archive)
{
    m_paletteList = static_cast<CM_PaletteList*>(archive.GetContext());
    int32_t levelCount = 0;
    archive >> levelCount;
    archive.CheckCount(levelCount, kMinStoredObject);
    // Levels read so far are owned by this local vector, so a throw frees them and leaves the
    // scene untouched.
    std::vector<LevelEntry> entries;
    if (archive.GetVersion() == 25) {
        DB_Archive levelArchive(archive);
        DetachOnExit detach{levelArchive};
        for (int32_t i = 0; i < levelCount; ++i) {
            // A non-level object is deleted before the throw, because nothing else owns it.
            CPersistentObjBase* object = levelArchive.ReadNewObjectRegistered();
            auto* level = dynamic_cast<AS_DopeSheetLevelObj*>(object);
            if (!level) {
                delete object;
                archive.ThrowUnexpectedData();
            }
            entries.push_back({std::unique_ptr<AS_DopeSheetLevelObj>(level), 0, 0});
        }
    } else {
        for (int32_t i = 0; i < levelCount; ++i)
            entries.push_back({DB_ReadNewObjectOf<AS_DopeSheetLevelObj>(archive), 0, 0});
    }

    int32_t sceneId = -1;
    UT_String name;
    archive >> sceneId >> name;
    // Files at version 28 or below hold no byte, so the scene loads as visible.
    uint8_t visible = 1;
    if (archive.GetVersion() > 28)
        archive >> visible;

    int32_t orderCount = 0;
    archive >> orderCount;
    archive.CheckCount(orderCount, kMinStoredObject);
    std::vector<std::unique_ptr<AS_CompositionOrder>> orders;
    for (int32_t i = 0; i < orderCount; ++i)
        orders.push_back(DB_ReadNewObjectOf<AS_CompositionOrder>(archive));
    // Everything that shows the scene reaches both orders without asking.
    if (orders.size() < 2 || !dynamic_cast<AS_DSCompositionOrder*>(orders[0].get()) ||
        !dynamic_cast<AS_SPCompositionOrder*>(orders[1].get()))
        archive.ThrowUnexpectedData();
    int32_t levelIdCounter = 0;
    archive >> levelIdCounter;
    int32_t cameraId = -1;
    AS_ReadLevelId(archive, cameraId);

    // The orders are cleared before the entries are replaced, since orders may still ask for
    // levels.
    m_orders.clear();
    m_entries = std::move(entries);
    m_sceneId = sceneId;
    m_name = name;
    m_visible = visible != 0 ? 1 : 0;
    m_orders = std::move(orders);
    m_levelIdCounter = levelIdCounter;
    // The map must be rebuilt before FindLevel can resolve the camera id.
    RebuildLevelTable();
    AdoptOrders();
    AS_DopeSheetLevelObj* camera = FindLevel(cameraId);
    // An id that names no camera-kind level leaves the scene without a camera.
    m_camera = camera && camera->GetKind() == kAS_CameraKind ? camera : nullptr;
}
