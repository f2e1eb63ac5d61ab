/*
 * Turns notifications from the selection, a project's change broadcaster and its settings into the
 * two bridge messages for the window side. Creation registers with the selection singleton at
 * once; attaching and detaching add and remove the settings and change observers, so a detach
 * needs the same settings and project that the attach got. The two queries at the end read the
 * selection singleton and need no bar.
 */
#include "PropertyBar/PropertyBarImpl.h"

#include "Broadcast/AS_DopeSheetNotifProxy.h"
#include "Drawings/AS_BitmapLevelObj.h"
#include "PropertyBar/PropertyBarBridge.h"
#include "Project/CAnimationSetObj.h"

void PropertyBarImpl::SelectionUpdate(const SP_SelectionMgrObserverData& data)
{
    // The timeline sends its own codes through the same list.
    if (data.reserved == 0)
        PropertyBarController_update(m_controller);
}

void PropertyBarImpl::OnDopeSheetUpdate(const AS_DopeSheetUpdateData&) { PropertyBarController_update(m_controller); }

void PropertyBarImpl::SettingsUpdate(const SPO_SettingsUpdateData& data)
{
    // Other settings changes are ignored; only a new current frame reaches the window side.
    if (data.kind == SPO_SettingsUpdateData::kCurrentFrame)
        PropertyBarController_refreshCurrentFrame(m_controller);
}

PropertyBarImpl* PropertyBarImpl_create(void* controller)
{
    auto* bar = new PropertyBarImpl(controller);
    SP_SelectionMgrObservable::Instance().AddObserver(bar);
    return bar;
}

void PropertyBarImpl_attachDocument(PropertyBarImpl* bar, SPO_SettingsMgr* settings, CAnimationSetObj* set)
{
    if (!bar)
        return;
    if (settings)
        settings->AddObserver(bar);
    if (AS_DopeSheetNotifProxy* changes = set ? set->GetDopeSheetNotifProxy() : nullptr)
        changes->AddObserver(bar);
}

void PropertyBarImpl_detachDocument(PropertyBarImpl* bar, SPO_SettingsMgr* settings, CAnimationSetObj* set)
{
    if (!bar)
        return;
    if (settings)
        settings->RemoveObserver(bar);
    if (AS_DopeSheetNotifProxy* changes = set ? set->GetDopeSheetNotifProxy() : nullptr)
        changes->RemoveObserver(bar);
}

int32_t PropertyBarImpl_selectionKind() { return SP_SelectionMgrObservable::Instance().GetSelectionKind(); }

bool PropertyBarImpl_isImageSelected()
{
    // With nothing selected the cast of a null pointer yields null, so this answers false.
    return dynamic_cast<AS_BitmapLevelObj*>(SP_SelectionMgrObservable::Instance().GetSelectedElement()) != nullptr;
}
