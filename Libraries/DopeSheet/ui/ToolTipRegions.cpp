/*
 * Keeps a view's tool-tip rectangles in the order they were registered, each with a tag from a
 * counter that starts at 1 and only rises. RemoveAll does not reset the counter, so a removed tag
 * is not handed out again. Lookups scan the list; TextAt scans from the newest end.
 */
#include "ToolTipRegions.h"

#include <algorithm>

int ToolTipRegions::Add(const QRect& rect, ToolTipOwner* owner)
{
    const int tag = m_nextTag++;
    m_regions.push_back(Region{tag, rect, owner});
    return tag;
}

void ToolTipRegions::Remove(int tag)
{
    // Erase-remove drops every region with the tag; an unknown tag leaves the list as it was.
    m_regions.erase(std::remove_if(m_regions.begin(), m_regions.end(), [tag](const Region& r) { return r.tag == tag; }),
                    m_regions.end());
}

void ToolTipRegions::RemoveAll() { m_regions.clear(); }

bool ToolTipRegions::Contains(int tag) const
{
    return std::any_of(m_regions.begin(), m_regions.end(), [tag](const Region& r) { return r.tag == tag; });
}

QRect ToolTipRegions::RectOf(int tag) const
{
    for (const Region& region : m_regions)
        if (region.tag == tag)
            return region.rect;
    return {};
}

bool ToolTipRegions::TextAt(QWidget* view, QPoint point, QString& text) const
{
    // The newest region wins where two overlap, as it was registered last.
    for (auto it = m_regions.rbegin(); it != m_regions.rend(); ++it) {
        if (!it->rect.contains(point))
            continue;
        // A region without an owner still claims the point, with an empty text, so the older
        // regions beneath it are not asked.
        text = it->owner ? it->owner->stringForToolTip(view, point) : QString();
        return true;
    }
    return false;
}
