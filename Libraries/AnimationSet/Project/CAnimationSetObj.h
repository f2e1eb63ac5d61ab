#pragma once

#include "Archive/CPersistentObjBase.h"
#include "String/UT_String.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

class AS_DopeSheetNotifProxy;
class AS_MediaManager;
class AS_Settings;
class CDopeSheetObj;
class CM_PaletteList;
class CPenStyleList;
class TL_UISettings;
class UT_UndoRedoManager;

// The root of one project: its scenes by id and in play order, the current
// scene, and the project-wide objects (palettes, pen styles, timeline
// settings, history, change notifier, settings, media). A deleted scene stays
// in the table, out of the order, until the next save, so that the deletion
// can be undone. Scene ids count from 1 and are never reused.
class CAnimationSetObj : public CPersistentObjBase {
public:
    CAnimationSetObj();
    ~CAnimationSetObj() override;
    CAnimationSetObj(const CAnimationSetObj&) = delete;
    CAnimationSetObj& operator=(const CAnimationSetObj&) = delete;

    // Reading a set makes it the first scene's; an order naming an unknown
    // scene is damaged data.
    void Load(DB_Archive& archive) override;
    // Writes the live scenes; in a project file it journals the removal of
    // deleted scenes' folders and makes the live scenes' folders first. The
    // deleted scenes themselves go at MarkSaved, once the save committed.
    void Save(DB_Archive& archive) const override;

    // The open document's set, for the engine's hooks; null for none. Also
    // installs the hooks through which the engine reaches the current set.
    static void SetCurrent(CAnimationSetObj* set);

    int32_t NewSceneId() { return m_nextSceneId++; }
    // Takes the scene. Before `position` (unsigned; -1 appends). A scene
    // under the id of a deleted one replaces it (an undone deletion).
    void AddScene(CDopeSheetObj* scene, int32_t position);
    // False, changing nothing, for an unknown scene, one already removed, or
    // the only scene of the order: a project keeps at least one scene.
    bool RemoveScene(int32_t sceneId, int32_t removeFolderOnSave);
    void MoveScene(int32_t from, int32_t to);
    CDopeSheetObj* GetSceneById(int32_t sceneId) const;
    CDopeSheetObj* GetSceneAt(int32_t index) const { return m_order[index]; }
    int32_t GetSceneCount() const { return static_cast<int32_t>(m_order.size()); }
    int32_t GetSceneOrderIndex(int32_t sceneId) const;
    int32_t GetSceneIndex() const;
    int32_t IsSceneNameFree(const UT_String& name) const;
    int32_t HasVisibleScene(int32_t all) const;
    int32_t GetNextSceneId() const { return m_nextSceneId; }

    CDopeSheetObj* GetCurrentScene() const { return m_currentScene; }
    // Resets the current cell and the scene-planning selection to the scene;
    // broadcasts nothing.
    void SetCurrentScene(CDopeSheetObj* scene);
    void SetCurrentSceneById(int32_t sceneId);
    void SetCurrentSceneByIndex(int32_t index);

    UT_String GetName() const { return m_name; }
    void SetName(const UT_String& name) { m_name = name; }
    UT_String GetProjectPath() const { return m_projectPath; }
    void SetProjectPath(const UT_String& path);

    CM_PaletteList* GetPaletteList() const { return m_paletteList.get(); }
    CPenStyleList* GetPenStyleList() const { return m_penStyles.get(); }
    TL_UISettings* GetTimelineUISettings() const { return m_timelineSettings.get(); }
    UT_UndoRedoManager* GetCommandHistory() const { return m_history.get(); }
    AS_DopeSheetNotifProxy* GetDopeSheetNotifProxy() const { return m_notifier.get(); }
    AS_Settings* GetSettings() const { return m_settings.get(); }
    AS_MediaManager* GetMediaManager() const { return m_mediaManager.get(); }
    int32_t GetFrameRate() const;
    // The pasteboard type of copied cells, and whether the general pasteboard
    // offers it.
    static const std::string& GetCellsClipboardType();
    static bool ClipboardHasCells();
    void CreateDefaultPalette();
    void CreateDefaultPenStyles();

    int32_t IsModified() const;
    void SetModified(int32_t flag) { m_modified = flag; }
    // After a committed save (or an open): removed scenes and levels go for
    // good, and everything takes its saved state.
    void MarkSaved(int32_t flag);

    void InitNewSet();
    void ApplySettings();
    int32_t CreateSceneFolders() const;

private:
    struct SceneEntry {
        std::unique_ptr<CDopeSheetObj> scene;
        int32_t removed = 0;
        int32_t removeFolderOnSave = 0;
    };

    void PurgeRemovedScenes();

    int32_t m_nextSceneId = 1;
    std::map<int32_t, SceneEntry> m_scenes;
    std::vector<CDopeSheetObj*> m_order;
    CDopeSheetObj* m_currentScene = nullptr;
    UT_String m_name;
    UT_String m_projectPath;
    std::unique_ptr<CM_PaletteList> m_paletteList;
    std::unique_ptr<CPenStyleList> m_penStyles;
    std::unique_ptr<TL_UISettings> m_timelineSettings;
    std::unique_ptr<UT_UndoRedoManager> m_history;
    std::unique_ptr<AS_DopeSheetNotifProxy> m_notifier;
    int32_t m_modified = 0;
    std::unique_ptr<AS_Settings> m_settings;
    std::unique_ptr<AS_MediaManager> m_mediaManager;
};

// Plain entry points for the movie exporters; each accepts a null set.
CAnimationSetObj* CAnimationSetObj_GetCurrent();
UT_UndoRedoManager* CAnimationSetObj_GetCommandHistory(CAnimationSetObj* set);
void CAnimationSetObj_SetProjectPath(CAnimationSetObj* set, const char* path);
int32_t CAnimationSetObj_GetSceneCount(CAnimationSetObj* set);
int32_t CAnimationSetObj_IsSceneVisible(CAnimationSetObj* set, int32_t index);
// Empty for a null set or scene.
UT_String CAnimationSetObj_CopySceneName(CAnimationSetObj* set, int32_t index);
int32_t CAnimationSetObj_GetCurrentSceneIndex(CAnimationSetObj* set);
