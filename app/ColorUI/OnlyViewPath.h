#pragma once

#include <QPointF>
#include <QRectF>
#include <QTransform>

#include <functional>
#include <vector>

typedef struct _cairo cairo_t;

// A curve as path elements, numbered as the curve services number them:
// key points stand at move-to and curve-to elements.
class OnlyViewPath {
public:
    enum Kind { MoveTo, LineTo, CurveTo, Close };
    struct Element {
        Kind kind;
        QPointF points[3]; // a curve-to's two controls then its end; others use [0]
        QPointF endPoint() const { return kind == CurveTo ? points[2] : points[0]; }
    };

    void clear() { m_elements.clear(); }
    bool isEmpty() const { return m_elements.empty(); }
    int count() const { return int(m_elements.size()); }
    const Element& at(int i) const { return m_elements[size_t(i)]; }

    void moveTo(QPointF p) { m_elements.push_back({MoveTo, {p, {}, {}}}); }
    void lineTo(QPointF p) { m_elements.push_back({LineTo, {p, {}, {}}}); }
    void curveTo(QPointF c1, QPointF c2, QPointF p) { m_elements.push_back({CurveTo, {c1, c2, p}}); }
    void close() { m_elements.push_back({Close, {}}); }

    // Replaces the elements with the current path of the context, where the
    // curve services build their paths.
    void loadFromCairo(cairo_t* cr);
    // Replaces the elements with what `draw` puts on a scratch context.
    void build(const std::function<void(cairo_t*)>& draw);
    // Appends the elements to the context's current path.
    void appendToCairo(cairo_t* cr) const;
    OnlyViewPath mapped(const QTransform& t) const;
    // The smallest rectangle holding every point of the elements, handles
    // included; null for an empty path.
    QRectF controlPointBounds() const;

private:
    std::vector<Element> m_elements;
};
