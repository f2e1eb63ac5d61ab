/*
 * Holds the document's pens as owned raw pointers in list order: AddPen releases each new pen's
 * unique_ptr only once the vector holds it, and RemovePenAt and the destructor delete them. Load
 * reads all pens into unique_ptrs before appending any, so a read that throws leaves the list as
 * it was.
 */
#include "Pen/CPenStyleList.h"

#include "Archive/DB_Archive.h"
#include "Archive/DB_ReadNewObjectOf.h"
#include "Pen/CPenStyle.h"

#include <algorithm>
#include <memory>

namespace {

// minSize, maxSize, extraValue, colorId, name count
constexpr uint32_t kMinPenBytes = 4 + 4 + 4 + 8 + 4;

}

CPenStyleList::~CPenStyleList()
{
    for (CPenStyle* pen : m_pens)
        delete pen;
}

void CPenStyleList::CreateDefaultPens()
{
    struct Default {
        const char* suffix;
        int32_t minSize, maxSize, smooth;
    };
    static constexpr Default kPens[] = {
        {" 1", 5, 20, 2}, {" 2", 1, 5, 2}, {" 3", 3, 12, 2}, {" 4", 10, 10, 2}, {" 5", 10, 25, 2},
    };
    const UT_String base = UT_String::Localized("CUI_Pen", "ColorUI");
    // The index passed is the current count, so the five pens are appended in table order after
    // any pens already present.
    for (const Default& d : kPens)
        AddPen(d.minSize, d.maxSize, d.smooth, base + d.suffix, m_pens.size());
}

CPenStyle* CPenStyleList::AddPen(int32_t minSize, int32_t maxSize, int32_t smooth, const UT_String& name, size_t index)
{
    auto pen = std::make_unique<CPenStyle>();
    pen->minSize = minSize;
    pen->maxSize = maxSize;
    pen->smooth = smooth;
    pen->name = name;
    index = std::min(index, m_pens.size());
    m_pens.insert(m_pens.begin() + static_cast<std::ptrdiff_t>(index), pen.get());
    // Released only after the insert succeeded; if the insert throws, the unique_ptr deletes the
    // pen.
    return pen.release();
}

CPenStyle* CPenStyleList::InsertPenCopy(const CPenStyle& pen, size_t index)
{
    return AddPen(pen.minSize, pen.maxSize, pen.smooth, pen.name, index);
}

void CPenStyleList::RemovePenAt(size_t index)
{
    if (index >= m_pens.size())
        return;
    delete m_pens[index];
    m_pens.erase(m_pens.begin() + static_cast<std::ptrdiff_t>(index));
}

CPenStyle* const* CPenStyleList::FindEqualPen(const CPenStyle& pen) const
{
    auto it = std::find_if(m_pens.begin(), m_pens.end(), [&](const CPenStyle* p) {
        return p->minSize == pen.minSize && p->maxSize == pen.maxSize && p->name.str() == pen.name.str() &&
               p->extraValue == pen.extraValue && p->smooth == pen.smooth;
    });
    // With no match the iterator is end(), so the result is data() + size(), the same pointer
    // GetPenStylesEnd() gives.
    return m_pens.data() + (it - m_pens.begin());
}

void CPenStyleList::Save(DB_Archive& archive) const
{
    archive << static_cast<uint32_t>(m_pens.size());
    for (const CPenStyle* pen : m_pens)
        pen->Save(archive);
}

void CPenStyleList::Load(DB_Archive& archive)
{
    uint32_t count = 0;
    archive >> count;
    std::vector<std::unique_ptr<CPenStyle>> loaded;
    // Under archive version 25 each pen is read as a new object; otherwise records are read inline
    // and CheckCount gets kMinPenBytes, 4+4+4+8+4 = 24.
    if (archive.GetVersion() == 25) {
        archive.CheckCount(count, 2);
        for (uint32_t i = 0; i < count; ++i)
            loaded.push_back(DB_ReadNewObjectOf<CPenStyle>(archive));
    } else {
        archive.CheckCount(count, kMinPenBytes);
        for (uint32_t i = 0; i < count; ++i) {
            auto pen = std::make_unique<CPenStyle>();
            pen->Load(archive);
            loaded.push_back(std::move(pen));
        }
    }
    // Loaded pens are appended; pens already in the list stay.
    for (auto& pen : loaded)
        m_pens.push_back(pen.release());
}
