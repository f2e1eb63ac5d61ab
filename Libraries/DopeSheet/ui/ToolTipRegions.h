#pragma once

#include <QPoint>
#include <QRect>
#include <QString>

#include <vector>

class QWidget;

// Who answers the text of a tool-tip region, asked when the pointer rests in
// it (the text may change between showings).
class ToolTipOwner {
public:
    virtual QString stringForToolTip(QWidget* view, QPoint point) = 0;

protected:
    ~ToolTipOwner() = default;
};

// A view's tool-tip rectangles: each registered one gets a tag by which it is
// removed again; a tool-tip event in one asks its owner for the text.
class ToolTipRegions {
public:
    int Add(const QRect& rect, ToolTipOwner* owner);
    void Remove(int tag);
    void RemoveAll();
    int Count() const { return int(m_regions.size()); }
    bool Contains(int tag) const;
    // The region's rectangle, empty for an unknown tag.
    QRect RectOf(int tag) const;

    // The text for a point of `view`, asked of the region's owner; false when
    // no region holds the point (the view shows no tip).
    bool TextAt(QWidget* view, QPoint point, QString& text) const;

private:
    struct Region {
        int tag;
        QRect rect;
        ToolTipOwner* owner;
    };
    std::vector<Region> m_regions;
    int m_nextTag = 1;
};
