#pragma once

// Scenes and projects over the fixture levels: the level services a scene
// asks of camera and drawing levels, a level of a chosen length, and a
// recording observer of change records.

#include "LevelTestSupport.h"

#include "Broadcast/AS_DopeSheetNotifProxy.h"
#include "Graphics_RegisterPersistentTypes.h"
#include "Archive/DB_ReadNewObjectOf.h"
#include "Composition/AS_CompositionOrder.h"
#include "Composition/AS_SPCompositionOrder.h"
#include "Project/CAnimationSetObj.h"
#include "Scene/AS_SceneLevelServices.h"
#include "Scene/CDopeSheetObj.h"

#include <string>
#include <vector>

// The real cameras and vector levels made of the fixture levels; restores the
// previous services when it goes.
class FixtureLevelServices {
public:
    FixtureLevelServices()
    {
        RegisterFixtures();
        Graphics_RegisterPersistentTypes();
        AS_SceneLevelServices services = AS_GetSceneLevelServices();
        services.createVectorLevel = [](int32_t id, const UT_String& name) {
            return static_cast<AS_DopeSheetLevelObj*>(new FxDrawingLevel(id, new AS_CommonVectorDrawingLevel(name)));
        };
        // The real cameras, which also record the sizes they are given.
        services.setCameraSize = [this, real = services.setCameraSize](AS_DopeSheetLevelObj* level, double width,
                                                                        double height) {
            cameraSizes.push_back({level->GetLevelId(), width, height});
            if (real)
                real(level, width, height);
        };
        m_previous = AS_InstallSceneLevelServices(std::move(services));
    }
    ~FixtureLevelServices() { AS_InstallSceneLevelServices(std::move(m_previous)); }

    struct CameraSize {
        int32_t levelId;
        double width;
        double height;
    };
    std::vector<CameraSize> cameraSizes;

private:
    AS_SceneLevelServices m_previous;
};

// A drawing level exposed over a given number of frames.
class FxTimedLevel : public FxDrawingLevel {
public:
    FxTimedLevel(int32_t id, const char* name, int32_t frames)
        : FxDrawingLevel(id, new AS_CommonVectorDrawingLevel(name)), length(frames)
    {
    }
    int32_t GetLength() const override { return length; }
    int32_t GetLastExposedFrame() const override { return length - 1; }
    int32_t length;
};

inline FxDrawingLevel* NewDrawing(int32_t id, const char* name)
{
    return new FxDrawingLevel(id, new AS_CommonVectorDrawingLevel(name));
}

// A scene with its orders and no levels.
inline std::unique_ptr<CDopeSheetObj> NewScene(int32_t sceneId, const char* name = "Scene")
{
    auto scene = std::make_unique<CDopeSheetObj>();
    scene->Init(sceneId, name, nullptr);
    return scene;
}

// Records every change record it receives, under its name.
class RecordingObserver : public AS_DopeSheetObserverInterface {
public:
    RecordingObserver(std::string name, std::vector<std::string>* journal) : m_name(std::move(name)), m_journal(journal)
    {
    }
    void OnDopeSheetUpdate(const AS_DopeSheetUpdateData& data) override
    {
        records.push_back(data);
        if (m_journal)
            m_journal->push_back(m_name);
    }
    std::vector<AS_DopeSheetUpdateData> records;

private:
    std::string m_name;
    std::vector<std::string>* m_journal;
};

// The bytes of a set written through a transfer archive.
inline Bytes SavedBytes(const CAnimationSetObj& set)
{
    auto archive = NewArchive();
    set.Save(*archive);
    return WrittenBytes(*archive);
}

inline std::unique_ptr<CAnimationSetObj> LoadedSet(const Bytes& bytes, int32_t version = DB_Archive::kCurrentVersion)
{
    auto set = std::make_unique<CAnimationSetObj>();
    auto archive = ArchiveOver(bytes, version);
    set->Load(*archive);
    return set;
}

// The stored project `bytes` with each scene's level-id counter advanced to
// that of the same scene in `set`: level ids are never given twice, so undoing
// the creation of levels leaves the counter where it was.
inline Bytes WithLevelIdCountersOf(const CAnimationSetObj& set, const Bytes& bytes)
{
    std::unique_ptr<CAnimationSetObj> copy = LoadedSet(bytes);
    for (int32_t i = 0; i < copy->GetSceneCount(); ++i) {
        CDopeSheetObj* scene = copy->GetSceneAt(i);
        const CDopeSheetObj* now = set.GetSceneById(scene->GetSceneId());
        while (now && scene->GetLevelIdCounter() < now->GetLevelIdCounter())
            scene->NewLevelId();
    }
    return SavedBytes(*copy);
}
