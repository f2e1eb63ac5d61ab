#pragma once

#include "Archive/CPersistentObjBase.h"
#include "Color/CM_ColorRegistry.h"
#include "Memory/OB_Observable.h"
#include "String/UT_String.h"

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

class CM_BaseColorObj;
class CM_Color;
class CM_Palette;

// What changed in a palette list, for its observers.
struct CM_PaletteListData {
    enum Kind : uint32_t { kColorsChanged = 0, kPaletteInserted = 1, kPaletteRemoved = 2 };
    uint32_t kind = kColorsChanged;
    int64_t paletteId = 0;
};

class CM_PaletteListObserverInterface {
public:
    virtual void OnPaletteListChanged(const CM_PaletteListData& data) = 0;

protected:
    ~CM_PaletteListObserverInterface() = default;
};

// Colour id → the colour stored with a drawing, as the drawing loader and
// pasting hand it to colour recovery. The map owns its colours.
using CM_ColorMap = std::map<int64_t, CM_BaseColorObj*>;

// The colour store of one document: its palettes in display order and the
// registry that resolves every colour id, including the two fixed colours
// "NoColor" (id all ones) and "EraserColor" (id 1) that no palette holds.
class CM_PaletteList
    : public CPersistentObjBase,
      public OB_Observable<CM_PaletteListObserverInterface, CM_PaletteListData,
                           &CM_PaletteListObserverInterface::OnPaletteListChanged> {
public:
    // Id of the colour every unknown id resolves to ("NoColor").
    static constexpr uint64_t kDefaultColorId = ~uint64_t(0);

    CM_PaletteList();
    ~CM_PaletteList() override;
    CM_PaletteList(const CM_PaletteList&) = delete;
    CM_PaletteList& operator=(const CM_PaletteList&) = delete;

    void Load(DB_Archive& archive) override;
    void Save(DB_Archive& archive) const override;

    size_t GetPaletteCount() const { return m_palettes.size(); }
    CM_Palette* GetPalette(size_t index) const { return m_palettes[index]; }
    CM_Palette* FindPalette(int64_t paletteId) const;
    // Position of the palette with that id, or the count.
    size_t FindPaletteIndex(int64_t paletteId) const;

    CM_Palette* AddPalette(const UT_String& name, const UT_String& flavourName);
    CM_Palette* CreateDefaultPalette();
    CM_Palette* GetRecoveredPalette();
    CM_Palette* AddPaletteCopy(const CM_Palette& source);
    // Takes the palette when no palette with its id is in the list; false
    // (the caller keeps it) otherwise.
    bool InsertPalette(CM_Palette* palette, size_t index);
    void ErasePaletteAt(size_t position);
    void RemovePalette(int64_t paletteId);

    bool FindColorLocation(int64_t colorId, CM_Palette*& palette, int& index) const;
    bool HasPaletteNamed(const UT_String& name) const;
    UT_String MakeUniquePaletteName(const UT_String& name) const;
    UT_String MakeNumberedName(const UT_String& base, int first) const;

    // Puts the colours of a loaded or pasted drawing that the document no
    // longer knows into the palette of recovered colours; recovered entries
    // leave the map (the palette owns them), the rest stay for the caller.
    void RecoverColors(CM_ColorMap& colors);
    void MarkSaved(bool) const;

    CM_ColorRegistry& GetRegistry() { return *m_registry; }
    // The registered colour, or null.
    CM_Color* FindColor(uint64_t colorId) const;
    // The registered colour, else "NoColor" (null only when that is gone too).
    CM_Color* FindColorObject(uint64_t colorId) const;

    int32_t GetAutoRecovery() const { return m_autoRecovery; }
    void SetAutoRecovery(int32_t on) { m_autoRecovery = on; }

    void AddObserver(CM_PaletteListObserverInterface* observer);
    void RemoveObserver(CM_PaletteListObserverInterface* observer);
    void Notify(uint32_t kind, int64_t paletteId);

private:
    std::vector<CM_Palette*> m_palettes;
    std::unique_ptr<CM_ColorRegistry> m_registry;
    int32_t m_autoRecovery = 1;
    CM_Palette* m_recoveredPalette = nullptr;
};
