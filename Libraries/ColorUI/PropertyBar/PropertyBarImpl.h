#pragma once

#include "Broadcast/AS_DopeSheetObserverInterface.h"
#include "Selection/SP_SelectionManager.h"
#include "Settings/SPO_SettingsMgr.h"

#include <cstdint>

class CAnimationSetObj;

// The engine side of the property bar: it follows the scene-planning
// selection, the attached project's change records and its current frame,
// and tells the window side through the bridge (PropertyBarBridge.h). The
// window side makes it once and keeps it; it stays registered with the
// selection for the program's life.
class PropertyBarImpl : public SP_SelectionMgrObserverInterface,
                        public AS_DopeSheetObserverInterface,
                        public SPO_SettingsObserverInterface {
public:
    explicit PropertyBarImpl(void* controller) : m_controller(controller) {}
    ~PropertyBarImpl() override = default;

    void SelectionUpdate(const SP_SelectionMgrObserverData& data) override;
    void OnDopeSheetUpdate(const AS_DopeSheetUpdateData& data) override;
    void SettingsUpdate(const SPO_SettingsUpdateData& data) override;

    void* GetController() const { return m_controller; }

private:
    // Not owned: the window side outlives its engine object.
    void* m_controller;
};

// Makes the engine object for a controller and registers it with the
// scene-planning selection.
PropertyBarImpl* PropertyBarImpl_create(void* controller);
// The project's settings manager and change broadcaster, in that order; a
// null one is skipped. Detaching removes the first occurrence in each and
// leaves a list that does not hold the bar as it is.
void PropertyBarImpl_attachDocument(PropertyBarImpl* bar, SPO_SettingsMgr* settings, CAnimationSetObj* set);
void PropertyBarImpl_detachDocument(PropertyBarImpl* bar, SPO_SettingsMgr* settings, CAnimationSetObj* set);
// The kind of the scene-planning selection (SP_SelectionManager::Kind).
int32_t PropertyBarImpl_selectionKind();
// Whether the selected element is an image.
bool PropertyBarImpl_isImageSelected();
