#pragma once

#include <cstdint>

// Where an edit was made: drawing or scene-planning mode, and which scene.
// Commands embed a copy and restore it before they run again on undo or redo.
class UT_CommandContext {
public:
    UT_CommandContext(int32_t scenePlanning, const int32_t& sceneID);
    virtual ~UT_CommandContext();

    // Non-zero when the edit was made in scene-planning mode; commands also use
    // it to pick the scene-planning or the exposure-sheet order of the scene.
    int32_t IsScenePlanning() const { return m_scenePlanning; }
    int32_t GetSceneID() const { return m_sceneID; }

    // Switches the application to the context's mode and makes its scene
    // current, telling the project's observers once; nothing happens for what
    // is already in place.
    void Activate() const;

private:
    int32_t m_scenePlanning;
    int32_t m_sceneID;
};
