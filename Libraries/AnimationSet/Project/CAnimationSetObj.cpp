/*
 * Owns a project's scenes in a map keyed by scene id, each entry carrying removed and
 * folder-on-save flags, plus a vector of raw pointers into that map for play order and a
 * current-scene pointer. Removal flags a map entry and takes it out of the order; only
 * PurgeRemovedScenes, run from MarkSaved, destroys it. Save writes the live scenes and then the
 * order as ids. Load builds scenes, order and media in locals and checks them before swapping them
 * in, then pushes the stored settings to every scene. A once-only hook installation lets the
 * engine and the colour code reach the current set's scenes, palettes and history.
 */
#include "Project/CAnimationSetObj.h"

#include "Media/MMX_SoundFileSpec.h"
#include "FileUtils/UT_FileUtils.h"
#include "Archive/DB_Exception.h"

#include "Archive/DB_Archive.h"
#include "Archive/DB_Exception.h"
#include "Archive/DB_ReadNewObjectOf.h"
#include "Broadcast/AS_CellIteratorObservable.h"
#include "Broadcast/AS_DopeSheetNotifProxy.h"
#include "Broadcast/AS_ScenePlanningSelection.h"
#include "Color/CM_DocumentHooks.h"
#include "Composition/AS_CompositionOrder.h"
#include "Color/CM_PaletteList.h"
#include "Commands/UT_UndoRedoManager.h"
#include "Manager/TB_TemplateMgr.h"
#include "Pasteboard/DD_GeneralPasteboard.h"
#include "Pasteboard/DD_Pasteboard.h"
#include "Pasteboard/DD_PasteboardTypes.h"
#include "Pen/CPenStyleList.h"
#include "Project/AS_MediaManager.h"
#include "Project/AS_Settings.h"
#include "Scene/CDopeSheetObj.h"
#include "Settings/TL_UISettings.h"
#include "Shell/UT_ShellHooks.h"
#include "Storage/DB_FileOps.h"

#include <algorithm>

namespace {

// The smallest stored scene: its class tag.
constexpr uint32_t kMinStoredScene = 2;

// Aborts a load with the localized message for the key; the scene table and order being built are
// locals, so unwinding discards them.
[[noreturn]] void ThrowCorrupted(const char* key) { throw DB_Exception(UT_String::Localized(key)); }

void InstallHooks()
{
    // The static initializer runs the lambda once per process, so SetCurrent can be called on
    // every document switch without installing the hooks again.
    static const bool installed = [] {
        UT_AnimationSetHooks setHooks;
        setHooks.currentSceneID = [](CAnimationSetObj* set) {
            CDopeSheetObj* scene = set->GetCurrentScene();
            return scene ? scene->GetSceneId() : -1;
        };
        // An unknown id leaves the current scene unchanged, so unless that scene already has the
        // id, the comparison fails and the hook answers null.
        setHooks.setCurrentSceneById = [](CAnimationSetObj* set, int32_t sceneId) {
            set->SetCurrentSceneById(sceneId);
            CDopeSheetObj* scene = set->GetCurrentScene();
            return scene && scene->GetSceneId() == sceneId ? scene : nullptr;
        };
        setHooks.notifySceneSwitched = [](CAnimationSetObj* set, CDopeSheetObj* scene) {
            set->GetDopeSheetNotifProxy()->NotifySceneChanged(nullptr, AS_DopeSheetUpdateData::kSceneSwitched,
                                                              scene);
        };
        setHooks.commandHistory = [](CAnimationSetObj* set) { return set->GetCommandHistory(); };
        UT_InstallAnimationSetHooks(std::move(setHooks));

        CM_DocumentHooks colorHooks;
        // The colour code gets the set's palettes and the same command history the engine uses.
        colorHooks.paletteList = [](CAnimationSetObj* set) { return set->GetPaletteList(); };
        colorHooks.commandHistory = [](CAnimationSetObj* set) { return set->GetCommandHistory(); };
        CM_InstallDocumentHooks(std::move(colorHooks));
        return true;
    }();
    (void)installed;
}

} // namespace

// Settings and the media manager stay null until InitNewSet or Load creates them, which is why the
// methods below check them before use.
CAnimationSetObj::CAnimationSetObj()
    : m_paletteList(std::make_unique<CM_PaletteList>()),
      m_penStyles(std::make_unique<CPenStyleList>()),
      m_timelineSettings(std::make_unique<TL_UISettings>()),
      m_history(std::make_unique<UT_UndoRedoManager>()),
      m_notifier(std::make_unique<AS_DopeSheetNotifProxy>())
{
    m_timelineSettings->SetOwner(this);
    // Colours of deleted scenes and elements are not saved. A deleted scene
    // or element stays known (for undo) but out of the order, and is not
    // written either.
    m_timelineSettings->SetLiveCheck([this](int32_t sceneId, int32_t levelId) {
        // GetSceneOrderIndex answers the scene count for an id not in the order, so removed and
        // unknown scenes fail here.
        if (GetSceneOrderIndex(sceneId) >= GetSceneCount())
            return false;
        const CDopeSheetObj* scene = GetSceneById(sceneId);
        // A null scene ends the loop at once and the check falls through to false.
        for (int32_t i = 0; scene && i < scene->GetLevelCount(); ++i) {
            // The first entry with the level id decides, and it counts as live only when its
            // removed flag is zero.
            if (scene->GetLevelAtEntry(i)->GetLevelId() == levelId)
                return scene->IsLevelRemoved(i) == 0;
        }
        return false;
    });
}

CAnimationSetObj::~CAnimationSetObj()
{
    // The global is cleared only while it still names this set; another set that is current keeps
    // its registration.
    if (gCurrentAnimationSet == this)
        gCurrentAnimationSet = nullptr;
    // The process's current cell outlives the project; it must not keep
    // pointing into a destroyed scene.
    AS_CellIteratorObservable& currentCell = AS_GetCurrentCell();
    for (const auto& [id, entry] : m_scenes) {
        if (currentCell.GetScene() == entry.scene.get())
            currentCell.Reset(nullptr, nullptr);
    }
    // Nor the scene-planning selection.
    const AS_ScenePlanningSelection& selection = AS_GetScenePlanningSelection();
    // Both selection callbacks are optional; without either the selection is left alone.
    if (selection.reset && selection.compositionOrder) {
        const AS_SPCompositionOrder* selected = selection.compositionOrder();
        for (const auto& [id, entry] : m_scenes) {
            // A null selected order matches nothing, and a single match is enough to reset the
            // selection.
            if (selected && selected == entry.scene->GetSPCompositionOrder()) {
                selection.reset(nullptr);
                break;
            }
        }
    }
    // The raw pointers into the scenes are dropped before the map that owns those scenes is
    // destroyed.
    m_order.clear();
    m_currentScene = nullptr;
    m_scenes.clear();
    m_paletteList.reset();
    m_penStyles.reset();
    m_timelineSettings.reset();
    m_history.reset();
    m_notifier.reset();
    m_settings.reset();
    m_mediaManager.reset();
}

void CAnimationSetObj::SetCurrent(CAnimationSetObj* set)
{
    // Hooks take effect only on the first call; later calls just switch the global.
    InstallHooks();
    gCurrentAnimationSet = set;
}

void CAnimationSetObj::AddScene(CDopeSheetObj* scene, int32_t position)
{
    // A null scene is ignored; any other scene is owned by the set from here on.
    if (!scene)
        return;
    const int32_t sceneId = scene->GetSceneId();
    auto found = m_scenes.find(sceneId);
    if (found != m_scenes.end()) {
        CDopeSheetObj* old = found->second.scene.get();
        // Only a deleted scene comes back this way; a live one would leave
        // the order pointing at the destroyed object.
        std::erase(m_order, old);
        if (m_currentScene == old)
            m_currentScene = scene;
        // Assigning a new unique_ptr destroys the old scene object and sets both flags back to 0,
        // so the entry counts as live again.
        found->second = {std::unique_ptr<CDopeSheetObj>(scene), 0, 0};
    } else {
        m_scenes[sceneId] = {std::unique_ptr<CDopeSheetObj>(scene), 0, 0};
    }
    // The cast makes -1 a huge unsigned value, so -1 and any position past the end append. For
    // example, with 3 scenes, position 3 also lands at the end.
    if (static_cast<uint32_t>(position) <= m_order.size())
        m_order.insert(m_order.begin() + static_cast<uint32_t>(position), scene);
    else
        m_order.push_back(scene);
    // The scene shares the set's media manager, which is null until InitNewSet or Load has created
    // one.
    scene->SetMediaManager(m_mediaManager.get());
}

bool CAnimationSetObj::RemoveScene(int32_t sceneId, int32_t removeFolderOnSave)
{
    auto found = m_scenes.find(sceneId);
    // Unknown and already-removed ids fail before anything changes.
    if (found == m_scenes.end() || found->second.removed)
        return false;
    CDopeSheetObj* scene = found->second.scene.get();
    auto inOrder = std::find(m_order.begin(), m_order.end(), scene);
    if (inOrder == m_order.end() || m_order.size() == 1)
        return false;
    // The entry stays in the map so that an undo can bring the scene back through AddScene.
    found->second.removed = 1;
    found->second.removeFolderOnSave = removeFolderOnSave;
    scene->SetLevelsRemoved();
    // The index is taken before the erase, so the scene that slides into its place becomes
    // current. For example, removing index 2 of 3 leaves 2 scenes, so index 1 is chosen.
    const size_t erased = static_cast<size_t>(inOrder - m_order.begin());
    m_order.erase(inOrder);
    if (m_currentScene == scene)
        SetCurrentScene(m_order[erased < m_order.size() ? erased : m_order.size() - 1]);
    return true;
}

void CAnimationSetObj::MoveScene(int32_t from, int32_t to)
{
    const auto count = static_cast<int32_t>(m_order.size());
    // Moving a scene to just before or just after itself changes nothing, so those cases return
    // early; `to` may equal the count, to move to the end.
    if (from < 0 || from >= count || to < 0 || to > count || to == from || to == from + 1)
        return;
    CDopeSheetObj* scene = m_order[from];
    // Inserting first shifts the source up by one when the target lies before it, hence from + 1.
    // For example, with [a,b,c,d], moving 3 to 1 gives [a,d,b,c,d], then erasing index 4 gives
    // [a,d,b,c].
    m_order.insert(m_order.begin() + to, scene);
    m_order.erase(m_order.begin() + (to < from ? from + 1 : from));
}

CDopeSheetObj* CAnimationSetObj::GetSceneById(int32_t sceneId) const
{
    auto found = m_scenes.find(sceneId);
    return found == m_scenes.end() ? nullptr : found->second.scene.get();
}

// This is a linear search of the play order; the scene count stands for not found, and callers
// compare against GetSceneCount.
int32_t CAnimationSetObj::GetSceneOrderIndex(int32_t sceneId) const
{
    for (size_t i = 0; i < m_order.size(); ++i) {
        if (m_order[i]->GetSceneId() == sceneId)
            return static_cast<int32_t>(i);
    }
    return GetSceneCount();
}

// A current scene missing from the order yields the scene count, and an empty order yields 0.
int32_t CAnimationSetObj::GetSceneIndex() const
{
    if (m_order.empty())
        return 0;
    return static_cast<int32_t>(std::find(m_order.begin(), m_order.end(), m_currentScene) - m_order.begin());
}

// Only scenes in the order are compared, so the name of a removed scene counts as free.
int32_t CAnimationSetObj::IsSceneNameFree(const UT_String& name) const
{
    return std::none_of(m_order.begin(), m_order.end(),
                        [&](const CDopeSheetObj* scene) { return scene->GetName() == name; })
               ? 1
               : 0;
}

// With `all` zero only the current scene is asked, and a null current scene answers 0.
int32_t CAnimationSetObj::HasVisibleScene(int32_t all) const
{
    if (!all)
        return m_currentScene ? m_currentScene->IsVisible() : 0;
    return std::any_of(m_order.begin(), m_order.end(), [](const CDopeSheetObj* scene) { return scene->IsVisible(); })
               ? 1
               : 0;
}

// Any pointer is taken, including null, which resets the current cell to no scene and no
// composition order.
void CAnimationSetObj::SetCurrentScene(CDopeSheetObj* scene)
{
    m_currentScene = scene;
    AS_GetCurrentCell().Reset(scene, scene ? scene->GetCompositionOrder() : nullptr);
    // The scene-planning reset is optional, and it receives the set, not the scene.
    if (const auto& reset = AS_GetScenePlanningSelection().reset)
        reset(this);
}

// An unknown id leaves the current scene as it was.
void CAnimationSetObj::SetCurrentSceneById(int32_t sceneId)
{
    if (CDopeSheetObj* scene = GetSceneById(sceneId))
        SetCurrentScene(scene);
}

// Unlike SetCurrentScene, this moves only the pointer: the current cell and the scene-planning
// selection are not reset. A negative index fails the unsigned check.
void CAnimationSetObj::SetCurrentSceneByIndex(int32_t index)
{
    if (static_cast<uint32_t>(index) < m_order.size())
        m_currentScene = m_order[static_cast<uint32_t>(index)];
}

// The path goes to every scene in the map, removed ones included, and to the template manager as
// its project folder.
void CAnimationSetObj::SetProjectPath(const UT_String& path)
{
    m_projectPath = path;
    for (auto& [id, entry] : m_scenes)
        entry.scene->SetProjectPath(path);
    TB_TemplateMgr::Instance().SetProjectFolder(path);
}

// Zero until settings exist, that is, before InitNewSet or Load.
int32_t CAnimationSetObj::GetFrameRate() const { return m_settings ? m_settings->m_frameRate : 0; }

const std::string& CAnimationSetObj::GetCellsClipboardType() { return GetZarvonixCellsObjectFormat(); }

// Reads the general pasteboard's type list and looks for the cells type in it.
bool CAnimationSetObj::ClipboardHasCells()
{
    const std::vector<std::string> types = DD_GetGeneralPasteboard().Types();
    return std::find(types.begin(), types.end(), GetCellsClipboardType()) != types.end();
}

void CAnimationSetObj::CreateDefaultPalette() { m_paletteList->CreateDefaultPalette(); }

void CAnimationSetObj::CreateDefaultPenStyles() { m_penStyles->CreateDefaultPens(); }

// Any one of the history, the set's own flag or the timeline settings marks the set modified.
int32_t CAnimationSetObj::IsModified() const
{
    return m_history->IsModified() || m_modified || m_timelineSettings->IsModified() ? 1 : 0;
}

// Removed scenes are destroyed before the remaining scenes' levels take the flag, and the media
// are purged only after those scenes are gone.
void CAnimationSetObj::MarkSaved(int32_t flag)
{
    m_penStyles->MarkSaved();
    m_paletteList->MarkSaved(flag != 0);
    m_history->MarkSaved();
    m_modified = 0;
    m_timelineSettings->SetModified(0);
    PurgeRemovedScenes();
    for (auto& [id, entry] : m_scenes)
        entry.scene->SetLevelsSaved(flag);
    if (m_mediaManager)
        m_mediaManager->MarkSaved();
}

// Settings and the media manager come before the scene, because its default levels use the camera
// size and AddScene hands it the media manager.
void CAnimationSetObj::InitNewSet()
{
    m_settings = std::make_unique<AS_Settings>();
    m_mediaManager = std::make_unique<AS_MediaManager>();
    const int32_t sceneId = NewSceneId();
    auto* scene = new CDopeSheetObj();
    // The scene is made current directly, since AddScene never changes the current scene.
    m_currentScene = scene;
    scene->Init(sceneId, UT_String::Localized("SQ_NewSceneBaseName") + "-1", m_paletteList.get());
    scene->CreateDefaultLevels(m_settings->m_cameraWidth, m_settings->m_cameraHeight);
    m_name = UT_String::Localized("UntitledAnimationSet");
    AddScene(scene, -1);
}

// Without settings the scenes keep their values, but the change is still broadcast; removed scenes
// in the map are updated too.
void CAnimationSetObj::ApplySettings()
{
    if (m_settings) {
        for (auto& [id, entry] : m_scenes) {
            entry.scene->SetFrameRate(m_settings->m_frameRate);
            entry.scene->SetCameraSize(static_cast<uint32_t>(m_settings->m_cameraWidth),
                                       static_cast<uint32_t>(m_settings->m_cameraHeight));
        }
    }
    m_notifier->NotifySettingsChanged();
}

// The result is the last scene's CreateFolders value, or 1 when the order is empty.
int32_t CAnimationSetObj::CreateSceneFolders() const
{
    int32_t result = 1;
    DB_FileOps& ops = DB_GetFileOps();
    for (const CDopeSheetObj* scene : m_order) {
        const UT_String folder = scene->GetSceneFolder();
        if (!ops.IsDirectory(folder.str()))
            ops.CreateFolder(folder.str());
        result = scene->CreateFolders();
    }
    return result;
}

// RemoveScene already took these scenes out of the order, so destroying them leaves no pointer in
// the order dangling.
void CAnimationSetObj::PurgeRemovedScenes()
{
    for (auto it = m_scenes.begin(); it != m_scenes.end();) {
        if (it->second.removed)
            it = m_scenes.erase(it);
        else
            ++it;
    }
}

void CAnimationSetObj::Save(DB_Archive& archive) const
{
    // Every scene, removed ones too, gets the current path before any folder is touched.
    for (auto& [id, entry] : m_scenes)
        entry.scene->SetProjectPath(GetProjectPath());
    // Removed scenes stay in memory until the save has committed, so that a
    // save that fails records their removal again; they are never written.
    if (archive.GetMode() == DB_Archive::kModeFile) {
        for (auto& [id, entry] : m_scenes) {
            if (entry.removed && entry.removeFolderOnSave)
                entry.scene->RemoveFolders();
        }
    }
    // Without a project folder (a set kept in memory) there is nowhere to
    // make scene folders.
    if (!m_projectPath.IsEmpty())
        CreateSceneFolders();

    archive << m_nextSceneId;
    m_paletteList->Write(archive);
    // Without a manager an empty one is written, so the media section is always present in the
    // archive.
    if (m_mediaManager)
        m_mediaManager->Save(archive);
    else
        AS_MediaManager().Save(archive);
    // Only live scenes are counted, matching the objects written next. For example, three entries
    // with one removed write 2 and then two scenes.
    uint32_t kept = 0;
    for (const auto& [id, entry] : m_scenes)
        kept += entry.removed ? 0 : 1;
    archive << kept;
    for (const auto& [id, entry] : m_scenes) {
        if (!entry.removed)
            archive.WriteObject(entry.scene.get());
    }
    // Load rejects an order whose length differs from the number of scenes it read.
    archive << static_cast<uint32_t>(m_order.size());
    for (const CDopeSheetObj* scene : m_order)
        archive << scene->GetSceneId();
    m_penStyles->Write(archive);
    m_timelineSettings->Write(archive);
    // A set without settings stores the defaults, written as rate, height, width, the same order
    // in which Load reads them.
    const AS_Settings defaults;
    const AS_Settings& settings = m_settings ? *m_settings : defaults;
    archive << static_cast<uint32_t>(settings.m_frameRate) << static_cast<uint32_t>(settings.m_cameraHeight)
            << static_cast<uint32_t>(settings.m_cameraWidth);
    // The sounds in use are in the project's Sound folder by now; those no
    // longer used leave it (into the save's journal), so that an undo can
    // bring them back. A sound that cannot be moved fails the save.
    if (archive.GetMode() == DB_Archive::kModeFile && !m_projectPath.IsEmpty() &&
        MMX_SoundFileSpec::SyncAllToFolder(UT_AddTrailingSlash(m_projectPath) + "Sound/") != 0)
        throw DB_Exception();
}

void CAnimationSetObj::Load(DB_Archive& archive)
{
    const int32_t version = archive.GetVersion();
    // Versions 25 and 27 carry an extra string ahead of the scene id counter; it is read and
    // dropped.
    if (version == 25 || version == 27) {
        UT_String ignored;
        archive >> ignored;
    }
    int32_t nextSceneId = 1;
    archive >> nextSceneId;
    m_paletteList->Read(archive);
    // The media go into a fresh manager that stays local until the whole archive has been read.
    auto mediaManager = std::make_unique<AS_MediaManager>();
    if (version != 25)
        mediaManager->Load(archive);

    uint32_t sceneCount = 0;
    archive >> sceneCount;
    // The count is checked against the smallest stored size of one scene.
    archive.CheckCount(sceneCount, kMinStoredScene);
    std::map<int32_t, SceneEntry> scenes;
    for (uint32_t i = 0; i < sceneCount; ++i) {
        // Each scene is read with the palette list as the archive context, and the previous
        // context is restored right after.
        void* previousContext = archive.SetContext(m_paletteList.get());
        std::unique_ptr<CDopeSheetObj> scene = DB_ReadNewObjectOf<CDopeSheetObj>(archive);
        archive.SetContext(previousContext);
        const int32_t sceneId = scene->GetSceneId();
        // Two scenes under one id would lose one of them.
        if (scenes.count(sceneId))
            ThrowCorrupted("DB_AS_CORRUPTED_MAP");
        scene->SetMediaManager(mediaManager.get());
        scenes[sceneId] = {std::move(scene), 0, 0};
    }
    if (scenes.empty())
        ThrowCorrupted("DB_AS_CORRUPTED_MAP");

    uint32_t orderLength = 0;
    archive >> orderLength;
    // Each order entry is a 4-byte scene id.
    archive.CheckCount(orderLength, 4);
    std::vector<CDopeSheetObj*> order;
    for (uint32_t i = 0; i < orderLength; ++i) {
        int32_t sceneId = 0;
        archive >> sceneId;
        auto found = scenes.find(sceneId);
        // An unknown id would leave a null scene in the order, which could
        // become current.
        if (found == scenes.end())
            ThrowCorrupted("DB_AS_CORRUPTED_SEQ");
        order.push_back(found->second.scene.get());
    }
    // The scene table is known to be non-empty by now, so this check also guarantees that front()
    // below has an element.
    if (orderLength != scenes.size())
        ThrowCorrupted("DB_AS_CORRUPTED_SEQ");

    m_penStyles->Read(archive);
    m_timelineSettings->Read(archive);
    uint32_t frameRate = 0, cameraHeight = 0, cameraWidth = 0;
    archive >> frameRate >> cameraHeight >> cameraWidth;

    // Nothing of the scene table, order or media is replaced before this point, so a throw above
    // leaves them as they were.
    m_order.clear();
    m_currentScene = nullptr;
    m_nextSceneId = nextSceneId;
    m_scenes = std::move(scenes);
    m_order = std::move(order);
    m_mediaManager = std::move(mediaManager);
    // The first scene in play order becomes current; the current cell and the selection are not
    // reset here.
    m_currentScene = m_order.front();
    for (auto& [id, entry] : m_scenes)
        entry.scene->SetProjectPath(m_projectPath);
    // Fresh settings take the three stored values, the defaults keep their initial values, and
    // ApplySettings then pushes rate and camera size to every scene.
    m_settings = std::make_unique<AS_Settings>();
    m_settings->m_frameRate = static_cast<int32_t>(frameRate);
    m_settings->m_cameraHeight = static_cast<int32_t>(cameraHeight);
    m_settings->m_cameraWidth = static_cast<int32_t>(cameraWidth);
    ApplySettings();
}

CAnimationSetObj* CAnimationSetObj_GetCurrent() { return gCurrentAnimationSet; }

UT_UndoRedoManager* CAnimationSetObj_GetCommandHistory(CAnimationSetObj* set)
{
    return set ? set->GetCommandHistory() : nullptr;
}

// A null path is ignored rather than being turned into an empty project path.
void CAnimationSetObj_SetProjectPath(CAnimationSetObj* set, const char* path)
{
    if (set && path)
        set->SetProjectPath(UT_String(path));
}

int32_t CAnimationSetObj_GetSceneCount(CAnimationSetObj* set) { return set ? set->GetSceneCount() : 0; }

namespace {

// Checks the index against the play order, so the entry points below can pass any index and get
// null for a bad one.
CDopeSheetObj* SceneAt(CAnimationSetObj* set, int32_t index)
{
    if (!set || index < 0 || index >= set->GetSceneCount())
        return nullptr;
    return set->GetSceneAt(index);
}

} // namespace

int32_t CAnimationSetObj_IsSceneVisible(CAnimationSetObj* set, int32_t index)
{
    CDopeSheetObj* scene = SceneAt(set, index);
    return scene ? scene->IsVisible() : 0;
}

UT_String CAnimationSetObj_CopySceneName(CAnimationSetObj* set, int32_t index)
{
    CDopeSheetObj* scene = SceneAt(set, index);
    return scene ? scene->GetName() : UT_String();
}

// A current scene that is not in the order makes this answer the scene count.
int32_t CAnimationSetObj_GetCurrentSceneIndex(CAnimationSetObj* set) { return set ? set->GetSceneIndex() : 0; }
