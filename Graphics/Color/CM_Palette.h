#pragma once

#include "Archive/CPersistentObjBase.h"
#include "Color/CM_ColorRegistry.h"
#include "Color/CM_PaletteFlavour.h"
#include "String/UT_String.h"

#include <cstdint>
#include <vector>

class CM_BaseColorObj;
class CM_Color;

// A named, ordered set of palette colours with one or more flavours. Every
// colour keeps one version per flavour; the current flavour decides which
// version all of them show. The palette owns its colours and enters them in
// its palette list's registry.
class CM_Palette : public CPersistentObjBase {
public:
    // Empty name, fresh id, no colours, no flavours, no registry (for Load).
    CM_Palette();
    CM_Palette(const UT_String& name, const UT_String& flavourName, CM_ColorRegistry* registry);
    ~CM_Palette() override;
    CM_Palette(const CM_Palette&) = delete;
    CM_Palette& operator=(const CM_Palette&) = delete;

    void Load(DB_Archive& archive) override;
    void Save(DB_Archive& archive) const override;

    int64_t GetId() const { return m_id; }
    const UT_String& GetName() const { return m_name; }
    void SetName(const UT_String& name) { m_name = name; }

    const std::vector<CM_BaseColorObj*>& GetColors() const { return m_colors; }
    size_t GetColorCount() const { return m_colors.size(); }
    CM_Color* GetColorAt(size_t index) const;

    // Takes ownership. A colour with fewer versions than the palette has
    // flavours gets copies of its current version for the missing ones.
    void AddColor(CM_BaseColorObj* color);
    void InsertColor(CM_BaseColorObj* color, size_t position);
    // Unregisters and deletes the colour; returns the position.
    size_t RemoveColorAt(size_t position);
    // The identifier must be in the palette; returns the position or the count.
    size_t RemoveColor(int64_t colorId);
    // Position of the first colour with that id, or the count.
    size_t FindColor(int64_t colorId) const;
    // `to` counts positions after the removal. Out-of-range indexes do nothing.
    void MoveColor(size_t from, size_t to);

    const std::vector<CM_PaletteFlavour>& GetFlavours() const { return m_flavours; }
    uint32_t GetCurrentFlavour() const { return m_currentFlavour; }
    void SetFlavourName(const UT_String& name);
    bool HasFlavourNamed(const UT_String& name) const;
    void AddFlavour(const UT_String& name);
    // 1 when removed; 0, changing nothing, for an index beyond the list or
    // for the only flavour (its colours would be left without a version).
    int RemoveFlavour(uint32_t index);
    void SetCurrentFlavour(uint32_t index);

    CM_ColorRegistry* GetRegistry() const { return m_registry; }
    void SetRegistry(CM_ColorRegistry* registry);

    void CopyFrom(const CM_Palette& source);
    void FillDefaultPalette();
    void MarkSaved() {}

private:
    void GiveEveryFlavour(CM_BaseColorObj* color) const;

    UT_String m_name;
    int64_t m_id;
    std::vector<CM_BaseColorObj*> m_colors;
    std::vector<CM_PaletteFlavour> m_flavours;
    uint32_t m_currentFlavour = 0;
    CM_ColorRegistry* m_registry = nullptr;
};
