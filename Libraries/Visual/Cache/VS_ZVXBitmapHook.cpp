/*
 * Takes a fresh cache owner id on construction and marks that owner's cached lists stale on each
 * bitmap change and on destruction.
 */
#include "Cache/VS_ZVXBitmapHook.h"

#include "Cache/VS_CanvasObjManager.h"

VS_ZVXBitmapHook::VS_ZVXBitmapHook()
{
    int32_t id = 0;
    VS_CanvasObjManager::Instance().NewOwnerId(id);
    m_ownerId = uint32_t(id);
}

VS_ZVXBitmapHook::~VS_ZVXBitmapHook() { VS_CanvasObjManager::Instance().MarkOwnerStale(int32_t(m_ownerId)); }

void VS_ZVXBitmapHook::NotifyChanged() { VS_CanvasObjManager::Instance().MarkOwnerStale(int32_t(m_ownerId)); }
