#pragma once

#include "Controls/DS_StaticLightTableKey.h"

#include "String/UT_String.h"

#include <cstdint>

class NSObjectHolder;

// One pinned drawing: its key, its thumbnail, the name shown with it and
// how it is shown. It keeps no pointer to the drawing: the light table
// finds the drawing by its key in the open project whenever it draws or
// renders, so that a level or scene removed, purged by a save and put back
// by an undo never leaves it holding a freed object.
class DS_StaticLightTableElement {
public:
    // Takes the holder.
    DS_StaticLightTableElement(const DS_StaticLightTableKey& key, NSObjectHolder* thumbnail, const char* name,
                               bool visible, int32_t revision, bool overlay);
    virtual ~DS_StaticLightTableElement();
    DS_StaticLightTableElement(const DS_StaticLightTableElement&) = delete;
    DS_StaticLightTableElement& operator=(const DS_StaticLightTableElement&) = delete;

    const DS_StaticLightTableKey& GetKey() const { return m_key; }
    NSObjectHolder* GetThumbnail() const { return m_thumbnail; }
    // Takes the holder; the previous one is deleted.
    void SetThumbnail(NSObjectHolder* thumbnail);
    const UT_String& GetName() const { return m_name; }
    void SetName(const UT_String& name) { m_name = name; }
    // The drawing's change counter when the thumbnail was rendered.
    int32_t GetRevision() const { return m_revision; }
    void SetRevision(int32_t revision) { m_revision = revision; }
    bool IsVisible() const { return m_visible != 0; }
    void SetVisible(bool visible) { m_visible = visible ? 1 : 0; }
    bool IsOverlay() const { return m_overlay != 0; }
    void SetOverlay(bool overlay) { m_overlay = overlay ? 1 : 0; }
    // The drawing was not found at the last thumbnail update; its thumbnail
    // is blank.
    bool IsLost() const { return m_lost; }
    void SetLost(bool lost) { m_lost = lost; }

private:
    NSObjectHolder* m_thumbnail;
    DS_StaticLightTableKey m_key;
    UT_String m_name;
    int32_t m_revision;
    uint8_t m_visible;
    int32_t m_overlay;
    bool m_lost = false;
};
