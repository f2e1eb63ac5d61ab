#pragma once

#include "Archive/CPersistentObjBase.h"
#include "String/UT_String.h"

#include <cstdint>
#include <vector>

class CPenStyle;

// The pen styles of a document, owned, in list order.
class CPenStyleList : public CPersistentObjBase {
public:
    CPenStyleList() = default;
    ~CPenStyleList() override;
    CPenStyleList(const CPenStyleList&) = delete;
    CPenStyleList& operator=(const CPenStyleList&) = delete;

    void Load(DB_Archive& archive) override;
    void Save(DB_Archive& archive) const override;

    void CreateDefaultPens();
    // `index` may be the count (append).
    CPenStyle* AddPen(int32_t minSize, int32_t maxSize, int32_t smooth, const UT_String& name, size_t index);
    // Sizes, smoothing and name of `pen`; not its extra value or colour.
    CPenStyle* InsertPenCopy(const CPenStyle& pen, size_t index);
    void RemovePenAt(size_t index);

    size_t GetCount() const { return m_pens.size(); }
    CPenStyle* const* GetPenStyles() const { return m_pens.data(); }
    CPenStyle* const* GetPenStylesEnd() const { return m_pens.data() + m_pens.size(); }
    CPenStyle* GetPen(size_t index) const { return m_pens[index]; }
    // The first pen equal in sizes, name, extra value and smoothing (not the
    // colour), or GetPenStylesEnd().
    CPenStyle* const* FindEqualPen(const CPenStyle& pen) const;
    void MarkSaved() {}

private:
    std::vector<CPenStyle*> m_pens;
};
