#pragma once

#include "Archive/CPersistentObjBase.h"
#include "String/UT_String.h"

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

class AS_CompositionOrder;
class AS_DSCompositionOrder;
class AS_DopeSheetLevelObj;
class AS_MediaManager;
class AS_SPCompositionOrder;
class CM_PaletteList;

// One scene: its levels (owned, in the order added, removed ones kept until
// the next save so that a removal can be undone), its exposure-sheet and
// scene-planning orders, name, visibility and camera. Level ids start at
// 2001 and are never reused.
class CDopeSheetObj : public CPersistentObjBase {
public:
    // The frames a scene holds at most: the exposure sheet's and the
    // timeline's last row. What a dragged payload claims is held to it.
    static constexpr int32_t kMaxFrameCount = 16000;

    CDopeSheetObj();
    ~CDopeSheetObj() override;
    CDopeSheetObj(const CDopeSheetObj&) = delete;
    CDopeSheetObj& operator=(const CDopeSheetObj&) = delete;

    // The palette list comes from the archive's context object.
    void Load(DB_Archive& archive) override;
    // Writes the live levels only. In a project file it also journals the
    // removal of the removed levels' files; the levels themselves stay until
    // SetLevelsSaved, so that a save that fails records them again.
    void Save(DB_Archive& archive) const override;

    void Init(int32_t sceneId, const UT_String& name, CM_PaletteList* paletteList);
    // A camera of the given size and one vector drawing level.
    void CreateDefaultLevels(int32_t width, int32_t height);

    int32_t NewLevelId() { return ++m_levelIdCounter; }
    int32_t GetLevelIdCounter() const { return m_levelIdCounter; }
    // Takes the level; a null level is ignored. A level under the id of a
    // removed one replaces it (an undone removal).
    void AddLevel(AS_DopeSheetLevelObj* level);
    void RemoveLevel(int32_t levelId, int32_t removeFilesOnSave);
    // Both answer the new id (-1 asks for the next one), also when the level
    // could not be copied.
    int32_t CloneLevel(int32_t levelId, int32_t newLevelId, bool withCells);
    int32_t DuplicateLevel(int32_t levelId, int32_t newLevelId, bool withCells);
    int32_t FindCloneSibling(int32_t levelId) const;
    AS_DopeSheetLevelObj* FindLevel(int32_t levelId) const;
    int32_t HasLevel(int32_t levelId) const { return FindLevel(levelId) ? 1 : 0; }
    void RenameLevel(int32_t levelId, const UT_String& name);
    // Removed levels included.
    int32_t GetLevelCount() const { return static_cast<int32_t>(m_entries.size()); }
    AS_DopeSheetLevelObj* GetLevelAtEntry(int32_t index) const { return m_entries[index].level.get(); }
    int32_t IsLevelRemoved(int32_t index) const { return m_entries[index].removed; }
    // Live levels only, without regard to case.
    int32_t HasLevelNamed(const UT_String& name) const;
    UT_String MakeUniqueLevelName(const UT_String& name) const;
    int32_t GetLastUsedFrame() const;
    void SetLevelsRemoved();
    // Once a project save has committed: removed levels go for good, and
    // every level takes its saved state.
    void SetLevelsSaved(int32_t flag);

    AS_DSCompositionOrder* GetDSCompositionOrder() const;
    AS_DSCompositionOrder* GetCompositionOrder() const { return GetDSCompositionOrder(); }
    AS_SPCompositionOrder* GetSPCompositionOrder() const;
    AS_DopeSheetLevelObj* GetCameraLevel() const { return m_camera; }
    void SetCameraLevel(AS_DopeSheetLevelObj* camera) { m_camera = camera; }
    CM_PaletteList* GetPaletteList() const { return m_paletteList; }
    void SetMediaManager(AS_MediaManager* mediaManager);
    void SetFrameRate(int32_t framesPerSecond);
    void SetCameraSize(uint32_t width, uint32_t height);

    int32_t GetSceneId() const { return m_sceneId; }
    UT_String GetName() const { return m_name; }
    void SetName(const UT_String& name) { m_name = name; }
    int32_t IsVisible() const { return m_visible; }
    void SetVisible(int32_t visible) { m_visible = visible; }

    void SetProjectPath(const UT_String& path);
    UT_String GetProjectPath() const { return m_projectPath; }
    // "Scene-" and the id with at least three digits, in the project folder.
    UT_String GetSceneFolder() const;
    // "Bitmap" and "Drawing" in the scene folder, "Sound" in the project
    // folder; 0 at the first that cannot be made.
    int32_t CreateFolders() const;
    // Lets every level journal the removal of its files.
    void RemoveFolders();

private:
    struct LevelEntry {
        std::unique_ptr<AS_DopeSheetLevelObj> level;
        int32_t removed = 0;
        int32_t removeFilesOnSave = 0;
    };

    void PurgeRemovedLevels();
    bool RemovedFilesGo(size_t index) const;
    void RecordRemovedLevelFiles() const;
    bool IsRemovedLevel(const AS_DopeSheetLevelObj* level) const;
    void RebuildLevelTable();
    void GiveProjectObjects(AS_DopeSheetLevelObj* level) const;
    void AdoptOrders();

    std::vector<LevelEntry> m_entries;
    std::map<int32_t, AS_DopeSheetLevelObj*> m_levels;
    int32_t m_sceneId = -1;
    UT_String m_name;
    int32_t m_visible = 1;
    std::vector<std::unique_ptr<AS_CompositionOrder>> m_orders;
    AS_DSCompositionOrder* m_dsOrder = nullptr;
    AS_SPCompositionOrder* m_spOrder = nullptr;
    int32_t m_levelIdCounter = 2000;
    UT_String m_projectPath;
    AS_DopeSheetLevelObj* m_camera = nullptr;
    CM_PaletteList* m_paletteList = nullptr;
    AS_MediaManager* m_mediaManager = nullptr;
};
