#pragma once

#include "Archive/CPersistentObjBase.h"

#include <cstdint>
#include <functional>
#include <map>
#include <utility>

class CAnimationSetObj;

// The colours the user gave to elements, per scene and level, stored with
// the project. The project owns it and reports itself modified while these
// settings are.
class TL_UISettings : public CPersistentObjBase {
public:
    struct Color {
        uint8_t red = 0;
        uint8_t green = 0;
        uint8_t blue = 0;
        bool operator==(const Color&) const = default;
    };
    // Scene id, level id.
    using Key = std::pair<int32_t, int32_t>;
    using ColorMap = std::map<Key, Color>;

    TL_UISettings() = default;

    // Bar colours: the element's bar in the timeline, its column in the
    // exposure sheet. Kinds are the document's level kinds (0 vector,
    // 1 bitmap, 2 sound, 3 peg, 4 camera, 5 media link); the engine names
    // the scene, since this library sits below the document model.
    Color GetLevelColor(int32_t sceneId, int32_t levelId, int32_t kind) const;
    void SetLevelColor(int32_t sceneId, int32_t levelId, const Color& color);
    void ForgetLevelColor(int32_t sceneId, int32_t levelId);
    // Row colours: the background of the element's timeline row.
    Color GetLevelBackgroundColor(int32_t sceneId, int32_t levelId) const;
    void SetLevelBackgroundColor(int32_t sceneId, int32_t levelId, const Color& color);
    void ForgetLevelBackgroundColor(int32_t sceneId, int32_t levelId);

    // The colour preferences' bar colour for a kind; grey for any other.
    static Color DefaultLevelColor(int32_t kind);
    static Color DefaultBackgroundColor();

    // Bar colours, then row colours: a count and 11-byte entries (scene id,
    // level id, red, green, blue) in ascending key order. Entries whose scene
    // or level is gone are left out of what is written, but the maps and the
    // modified flag stay as they are: the project's save may still fail
    // after this, and only a save that succeeded may forget anything
    // (MarkSaved clears the flag).
    void Load(DB_Archive& archive) override;
    void Save(DB_Archive& archive) const override;

    // Whether a scene of the project still holds a level; the owner installs
    // it. Without one every entry is written.
    using LiveCheck = std::function<bool(int32_t sceneId, int32_t levelId)>;
    void SetLiveCheck(LiveCheck check) { m_isLive = std::move(check); }
    // The entries a save writes.
    ColorMap GetLiveEntries(const ColorMap& colors) const;

    void SetOwner(CAnimationSetObj* owner) { m_owner = owner; }
    CAnimationSetObj* GetOwner() const { return m_owner; }
    int32_t IsModified() const { return m_modified; }
    void SetModified(int32_t modified) { m_modified = modified; }
    const ColorMap& GetBarColors() const { return m_barColors; }
    const ColorMap& GetRowColors() const { return m_rowColors; }

private:
    // Only a real change marks the project modified: forgetting what was
    // never stored, or storing the colour already there, must not ask the
    // user to save an untouched project.
    void Store(ColorMap& colors, const Key& key, const Color& color);
    void Forget(ColorMap& colors, const Key& key);

    ColorMap m_barColors;
    ColorMap m_rowColors;
    int32_t m_modified = 0;
    CAnimationSetObj* m_owner = nullptr;
    LiveCheck m_isLive;
};
