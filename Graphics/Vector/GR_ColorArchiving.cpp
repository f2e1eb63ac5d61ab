#include "Vector/GR_ColorArchiving.h"

#include "Archive/CPersistentObjBase.h"
#include "Archive/DB_Archive.h"
#include "Color/CM_Color.h"
#include "Color/CM_PaletteList.h"

#include <type_traits>
#include <utility>

// The colour classes may or may not be stored classes of their own; the
// templates below take whichever interface they offer, so that this file
// follows the colour model without a second copy of it.

namespace {

constexpr uint64_t kNoColorId = ~uint64_t(0);

struct LoadScopeState {
    GR_LoadScope* outermost = nullptr;
    std::vector<std::unique_ptr<CPersistentObjBase>> strays;
    std::vector<GR_ColorRef> colors;
};

LoadScopeState& ScopeState()
{
    static LoadScopeState state;
    return state;
}

template <class C = GR_Color> const CPersistentObjBase* AsStored(const GR_ColorRef& color)
{
    if constexpr (std::is_base_of_v<CPersistentObjBase, C>)
        return color ? static_cast<const CPersistentObjBase*>(static_cast<const C*>(&*color)) : nullptr;
    else
        return nullptr;
}

template <class C = GR_Color> GR_ColorRef AsColorRef(CPersistentObjBase* object)
{
    if constexpr (std::is_base_of_v<CPersistentObjBase, C>) {
        if (C* color = dynamic_cast<C*>(object))
            return GR_ColorRef(color);
    }
    return GR_ColorRef();
}

template <class C = CM_Color> const CPersistentObjBase* AsStoredPaletteColor(const CM_Color* color)
{
    if constexpr (std::is_base_of_v<CPersistentObjBase, C>)
        return static_cast<const CPersistentObjBase*>(static_cast<const C*>(color));
    else
        return nullptr;
}

template <class C = CM_Color> std::unique_ptr<CM_Color> AsPaletteColor(CPersistentObjBase*& object)
{
    if constexpr (std::is_base_of_v<CPersistentObjBase, C>) {
        if (C* color = dynamic_cast<C*>(object)) {
            object = nullptr;
            return std::unique_ptr<CM_Color>(color);
        }
    }
    return nullptr;
}

template <class L = CM_PaletteList> const CM_Color* FindInContext(void* context, uint64_t id)
{
    L* list = static_cast<L*>(context);
    if constexpr (requires(L& l, uint64_t i) { l.FindColor(i); })
        return list->FindColor(id);
    else if constexpr (requires(L& l, uint64_t i) { l.FindColorObject(i); })
        return dynamic_cast<const CM_Color*>(list->FindColorObject(id));
    else
        return nullptr;
}

template <class L = CM_PaletteList>
void RecoverInContext(void* context, std::map<uint64_t, CM_Color*>& colors)
{
    L* list = static_cast<L*>(context);
    if constexpr (requires(L& l, std::map<uint64_t, CM_Color*>& m) { l.RecoverColors(m); })
        list->RecoverColors(colors);
}

} // namespace

GR_LoadScope::GR_LoadScope()
{
    if (!ScopeState().outermost) {
        ScopeState().outermost = this;
        m_outermost = true;
    }
}

GR_LoadScope::~GR_LoadScope()
{
    if (!m_outermost)
        return;
    LoadScopeState& state = ScopeState();
    state.outermost = nullptr;
    // Colours go first: a stray could be anything, colours only colours.
    std::vector<GR_ColorRef> colors = std::move(state.colors);
    std::vector<std::unique_ptr<CPersistentObjBase>> strays = std::move(state.strays);
    state.colors.clear();
    state.strays.clear();
}

void GR_LoadScope::Keep(CPersistentObjBase* stray)
{
    std::unique_ptr<CPersistentObjBase> owned(stray);
    if (ScopeState().outermost)
        ScopeState().strays.push_back(std::move(owned));
}

void GR_LoadScope::Keep(const GR_ColorRef& color)
{
    if (ScopeState().outermost && color)
        ScopeState().colors.push_back(color);
}

void GR_WriteColorRef(DB_Archive& archive, const GR_ColorRef& color)
{
    archive.WriteSharedObject(AsStored(color));
}

GR_ColorRef GR_ReadColorRef(DB_Archive& archive)
{
    // The archive's own shared-object read, spelled out so that we know
    // whether the object is new here: a reference by number is held by
    // whoever read it first, a new object by nobody yet.
    int16_t isNew = 0;
    archive >> isNew;
    if (isNew == 0) {
        GR_ColorRef color = AsColorRef(archive.ReadObjectRef());
        return color;
    }
    CPersistentObjBase* object = archive.ReadNewObject();
    archive.RegisterObject(object);
    GR_ColorRef color = AsColorRef(object);
    if (color)
        GR_LoadScope::Keep(color);
    else
        GR_LoadScope::Keep(object);
    return color;
}

void GR_EnterColor(GR_ColorTable& table, void* context, uint64_t colorId)
{
    const int64_t key = int64_t(colorId);
    if (!context || table.count(key))
        return;
    const CM_Color* color = FindInContext(context, colorId);
    if (!color)
        color = FindInContext(context, kNoColorId);
    if (color)
        table.emplace(key, color);
}

void GR_WriteColorTable(DB_Archive& archive, const GR_ColorTable& table)
{
    std::vector<std::pair<int64_t, const CPersistentObjBase*>> entries;
    for (const auto& [id, color] : table)
        if (const CPersistentObjBase* stored = AsStoredPaletteColor(color))
            entries.emplace_back(id, stored);
    archive << uint32_t(entries.size());
    for (const auto& [id, stored] : entries) {
        archive.WriteInt64(id);
        archive.WriteObject(stored);
    }
}

void GR_ReadColorTable(DB_Archive& archive)
{
    int32_t count = 0;
    archive >> count;
    // An entry is at least an id and a class tag.
    archive.CheckCount(count, 10);
    std::map<uint64_t, std::unique_ptr<CM_Color>> owned;
    for (int32_t i = 0; i < count; ++i) {
        const int64_t id = archive.ReadInt64();
        CPersistentObjBase* object = archive.ReadNewObject();
        std::unique_ptr<CM_Color> color = AsPaletteColor(object);
        delete object;
        if (color)
            owned[uint64_t(id)] = std::move(color);
    }
    if (void* context = archive.GetContext()) {
        std::map<uint64_t, CM_Color*> colors;
        for (auto& [id, color] : owned)
            colors[id] = color.get();
        RecoverInContext(context, colors);
    }
}
