#include "Vector/GR_ColorArchiving.h"

#include "Archive/CPersistentObjBase.h"
#include "Archive/DB_Archive.h"
#include "Color/CM_Color.h"
#include "Color/CM_PaletteList.h"

#include <utility>

// The colour model's stored classes: palette colours behind
// CM_BaseColorObj and colour references that are shared stored objects.
// Until that model is in the tree the colours of a drawing cannot be stored,
// and references are written as null.
#define GR_STORED_COLOR_MODEL 1
#include "Color/CM_BaseColorObj.h"


namespace {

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

#if GR_STORED_COLOR_MODEL
GR_ColorRef AsColorRef(CPersistentObjBase* object)
{
    if (GR_Color* color = dynamic_cast<GR_Color*>(object))
        return GR_ColorRef(color);
    return GR_ColorRef();
}

#endif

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
    // Released here, after the state is reset: a colour whose last holder
    // this is goes now.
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

#if GR_STORED_COLOR_MODEL

void GR_WriteColorRef(DB_Archive& archive, const GR_ColorRef& color)
{
    archive.WriteSharedObject(color ? color.Get() : nullptr);
}

GR_ColorRef GR_ReadColorRef(DB_Archive& archive)
{
    // The archive's own shared-object read, spelled out so that we know
    // whether the object is new here: a reference by number is held by
    // whoever read it first, a new object by nobody yet.
    int16_t isNew = 0;
    archive >> isNew;
    if (isNew == 0)
        return AsColorRef(archive.ReadObjectRef());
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
    const auto* list = static_cast<const CM_PaletteList*>(context);
    const CM_Color* color = list->FindColor(colorId);
    if (!color)
        color = list->FindColor(CM_BaseColorObj::kNoColorId);
    if (color)
        table.emplace(key, color);
}

void GR_WriteColorTable(DB_Archive& archive, const GR_ColorTable& table)
{
    archive << uint32_t(table.size());
    for (const auto& [id, color] : table) {
        archive.WriteInt64(id);
        archive.WriteObject(color);
    }
}

void GR_ReadColorTable(DB_Archive& archive)
{
    int32_t count = 0;
    archive >> count;
    // An entry is at least an id and a class tag.
    archive.CheckCount(count, 10);
    std::map<int64_t, std::unique_ptr<CM_BaseColorObj>> owned;
    for (int32_t i = 0; i < count; ++i) {
        const int64_t id = archive.ReadInt64();
        std::unique_ptr<CPersistentObjBase> object(archive.ReadNewObject());
        if (auto* color = dynamic_cast<CM_BaseColorObj*>(object.get())) {
            object.release();
            owned[id].reset(color);
        }
    }
    if (auto* list = static_cast<CM_PaletteList*>(archive.GetContext())) {
        CM_ColorMap colors;
        for (auto& [id, color] : owned)
            colors[id] = color.get();
        list->RecoverColors(colors);
        // Recovery keeps the colours it takes out of the map.
        for (auto& [id, color] : owned)
            if (!colors.count(id))
                color.release();
    }
}

#else

void GR_WriteColorRef(DB_Archive& archive, const GR_ColorRef&) { archive.WriteSharedObject(nullptr); }

GR_ColorRef GR_ReadColorRef(DB_Archive& archive)
{
    int16_t isNew = 0;
    archive >> isNew;
    if (isNew == 0) {
        archive.ReadObjectRef();
        return GR_ColorRef();
    }
    CPersistentObjBase* object = archive.ReadNewObject();
    archive.RegisterObject(object);
    GR_LoadScope::Keep(object);
    return GR_ColorRef();
}

void GR_EnterColor(GR_ColorTable&, void*, uint64_t) {}

void GR_WriteColorTable(DB_Archive& archive, const GR_ColorTable&) { archive << uint32_t(0); }

void GR_ReadColorTable(DB_Archive& archive)
{
    int32_t count = 0;
    archive >> count;
    archive.CheckCount(count, 10);
    for (int32_t i = 0; i < count; ++i) {
        archive.ReadInt64();
        delete archive.ReadNewObject();
    }
}

#endif
