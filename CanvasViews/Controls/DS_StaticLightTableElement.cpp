/*
 * Holds one pinned drawing's display state and owns its thumbnail holder, which it deletes on
 * destruction or replacement.
 */
#include "Controls/DS_StaticLightTableElement.h"

#include "Images/NSObjectHolder.h"

// A null name becomes an empty one.
DS_StaticLightTableElement::DS_StaticLightTableElement(const DS_StaticLightTableKey& key, NSObjectHolder* thumbnail,
                                                       const char* name, bool visible, int32_t revision,
                                                       bool overlay)
    : m_thumbnail(thumbnail), m_key(key), m_name(name ? name : ""), m_revision(revision),
      m_visible(visible ? 1 : 0), m_overlay(overlay ? 1 : 0)
{
}

DS_StaticLightTableElement::~DS_StaticLightTableElement() { delete m_thumbnail; }

void DS_StaticLightTableElement::SetThumbnail(NSObjectHolder* thumbnail)
{
    // Setting the holder it already has must not delete that holder.
    if (thumbnail == m_thumbnail)
        return;
    delete m_thumbnail;
    m_thumbnail = thumbnail;
}
