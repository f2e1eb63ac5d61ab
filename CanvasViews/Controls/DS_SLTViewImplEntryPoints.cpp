/*
 * Flat functions let the panel's window side drive its engine-side DS_SLTViewImpl through an
 * opaque pointer. Create and delete bracket its life, and each other call forwards to one member
 * after a null check. The element queries read a DS_StaticLightTableElement that getElement handed
 * out, so the caller never sees its class.
 */
#include "Controls/DS_SLTViewImplEntryPoints.h"

#include "Controls/DS_SLTViewImpl.h"
#include "Controls/DS_StaticLightTableElement.h"

#include "Images/NSObjectHolder.h"

// The caller owns the result and passes it to DS_SLTViewImpl_delete; view goes unchanged to the
// constructor.
DS_SLTViewImpl* DS_SLTViewImpl_create(void* view) { return new DS_SLTViewImpl(view); }
void DS_SLTViewImpl_delete(DS_SLTViewImpl* impl) { delete impl; }
int32_t DS_SLTViewImpl_count(DS_SLTViewImpl* impl) { return impl ? impl->Count() : 0; }

void DS_SLTViewImpl_addDopeSheetSelection(DS_SLTViewImpl* impl)
{
    if (impl)
        impl->AddSelection();
}

void DS_SLTViewImpl_remove(DS_SLTViewImpl* impl)
{
    if (impl)
        impl->Remove();
}

void DS_SLTViewImpl_removeAll(DS_SLTViewImpl* impl)
{
    if (impl)
        impl->RemoveAll();
}

// Underlay and overlay share SetOverlayAll, with false and with true.
void DS_SLTViewImpl_underlayAll(DS_SLTViewImpl* impl)
{
    if (impl)
        impl->SetOverlayAll(false);
}

void DS_SLTViewImpl_overlayAll(DS_SLTViewImpl* impl)
{
    if (impl)
        impl->SetOverlayAll(true);
}

void DS_SLTViewImpl_showAll(DS_SLTViewImpl* impl)
{
    if (impl)
        impl->SetVisibleAll(true);
}

void DS_SLTViewImpl_hideAll(DS_SLTViewImpl* impl)
{
    if (impl)
        impl->SetVisibleAll(false);
}

void DS_SLTViewImpl_showHideElement(DS_SLTViewImpl* impl)
{
    if (impl)
        impl->ToggleVisibleSelected();
}

void DS_SLTViewImpl_hideAllOthers(DS_SLTViewImpl* impl)
{
    if (impl)
        impl->ShowOnlySelected();
}

void DS_SLTViewImpl_overlayUnderlay(DS_SLTViewImpl* impl)
{
    if (impl)
        impl->ToggleOverlaySelected();
}

void DS_SLTViewImpl_setDocument(DS_SLTViewImpl* impl, CAnimationSetObj* document)
{
    if (impl)
        impl->SetDocument(document);
}

void DS_SLTViewImpl_setSelection(DS_SLTViewImpl* impl, int32_t index)
{
    if (impl)
        impl->SetSelection(index);
}

DS_StaticLightTableElement* DS_SLTViewImpl_getElement(DS_SLTViewImpl* impl, int32_t index)
{
    return impl ? impl->GetElement(index) : nullptr;
}

void DS_SLTViewImpl_swap(DS_SLTViewImpl* impl, int32_t i, int32_t j)
{
    if (impl)
        impl->Swap(i, j);
}

// Short-circuit: a null implementation answers false without calling UpdateThumbnails.
bool DS_SLTViewImpl_updateThumbnails(DS_SLTViewImpl* impl) { return impl && impl->UpdateThumbnails(); }

// An implicit upcast to the drop receiver base, so a null implementation gives a null receiver.
DD_DropReceiver* DS_SLTViewImpl_dropReceiver(DS_SLTViewImpl* impl) { return impl; }

bool DS_StaticLightTableElement_isVisible(const DS_StaticLightTableElement* element)
{
    return element && element->IsVisible();
}

bool DS_StaticLightTableElement_isOverlay(const DS_StaticLightTableElement* element)
{
    return element && element->IsOverlay();
}

const char* DS_StaticLightTableElement_getName(const DS_StaticLightTableElement* element)
{
    // Points into the element's own string, so a later SetName or deleting the element leaves the
    // pointer dangling.
    return element ? element->GetName().c_str() : "";
}

NSImageRef DS_StaticLightTableElement_getThumbnail(const DS_StaticLightTableElement* element)
{
    // Null for a null element or one with no holder; otherwise the image the holder has now, which
    // Blank can replace inside the same holder.
    return element && element->GetThumbnail() ? element->GetThumbnail()->GetImage() : nullptr;
}
