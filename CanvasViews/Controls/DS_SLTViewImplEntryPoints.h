#pragma once

#include "Images/NSImageRef.h"

#include <cstdint>

class CAnimationSetObj;
class DD_DropReceiver;
class DS_SLTViewImpl;
class DS_StaticLightTableElement;

// Plain entries from the panel's window side to its engine side. Each does
// nothing (or answers 0, false, null) for a null implementation or element.
DS_SLTViewImpl* DS_SLTViewImpl_create(void* view);
void DS_SLTViewImpl_delete(DS_SLTViewImpl* impl);
int32_t DS_SLTViewImpl_count(DS_SLTViewImpl* impl);
void DS_SLTViewImpl_addDopeSheetSelection(DS_SLTViewImpl* impl);
void DS_SLTViewImpl_remove(DS_SLTViewImpl* impl);
void DS_SLTViewImpl_removeAll(DS_SLTViewImpl* impl);
void DS_SLTViewImpl_underlayAll(DS_SLTViewImpl* impl);
void DS_SLTViewImpl_overlayAll(DS_SLTViewImpl* impl);
void DS_SLTViewImpl_showAll(DS_SLTViewImpl* impl);
void DS_SLTViewImpl_hideAll(DS_SLTViewImpl* impl);
void DS_SLTViewImpl_showHideElement(DS_SLTViewImpl* impl);
void DS_SLTViewImpl_hideAllOthers(DS_SLTViewImpl* impl);
void DS_SLTViewImpl_overlayUnderlay(DS_SLTViewImpl* impl);
// The open project's animation set, or null to detach.
void DS_SLTViewImpl_setDocument(DS_SLTViewImpl* impl, CAnimationSetObj* document);
void DS_SLTViewImpl_setSelection(DS_SLTViewImpl* impl, int32_t index);
DS_StaticLightTableElement* DS_SLTViewImpl_getElement(DS_SLTViewImpl* impl, int32_t index);
void DS_SLTViewImpl_swap(DS_SLTViewImpl* impl, int32_t i, int32_t j);
bool DS_SLTViewImpl_updateThumbnails(DS_SLTViewImpl* impl);
// The panel as the receiver of the program's drags.
DD_DropReceiver* DS_SLTViewImpl_dropReceiver(DS_SLTViewImpl* impl);

bool DS_StaticLightTableElement_isVisible(const DS_StaticLightTableElement* element);
bool DS_StaticLightTableElement_isOverlay(const DS_StaticLightTableElement* element);
// UTF-8, valid while the element keeps its name; "" for null.
const char* DS_StaticLightTableElement_getName(const DS_StaticLightTableElement* element);
// The element's thumbnail, held by the element; null without one.
NSImageRef DS_StaticLightTableElement_getThumbnail(const DS_StaticLightTableElement* element);
