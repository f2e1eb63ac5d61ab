#pragma once

#include "Images/NSImageRef.h"

#include <QFont>
#include <QImage>
#include <QRectF>
#include <QSizeF>
#include <QString>

#include <functional>
#include <memory>

class QPainter;
class QWidget;
class TB_Node;

// One entry of the template browser: a node's small icon and its name,
// shortened in the middle when the column is too narrow, or one of the two
// rows of the information column shown after a file is selected (its
// thumbnail, its properties text). The node belongs to the template
// manager; a cell shows it as it was at the last set-up.
class TB_Cell {
public:
    enum Type : int32_t {
        kNotSetUp = 0,
        kEntry = 1,       // an entry of a catalog column
        kThumbnail = 2,   // the thumbnail row of an information column
        kProperties = 3,  // the properties row of an information column
    };

    static constexpr qreal kRowHeight = 18;
    static constexpr qreal kSmallIconSide = 16;
    static constexpr qreal kThumbnailWidth = 128;
    static constexpr qreal kThumbnailHeight = 144;
    static constexpr qreal kCatalogIconSide = 128;
    static constexpr qreal kTextInset = 2;
    static constexpr qreal kFitInset = 12;
    static constexpr qreal kThumbnailDrop = 5;
    static constexpr qreal kPropertiesDrop = 10;
    static constexpr qreal kPropertiesInset = 10;
    static constexpr qreal kDragImageOpacity = 0.75;

    explicit TB_Cell(TB_Node* node = nullptr);
    virtual ~TB_Cell();
    TB_Cell(const TB_Cell&) = delete;
    TB_Cell& operator=(const TB_Cell&) = delete;

    static std::unique_ptr<TB_Cell> cellWithNode(TB_Node* node);

    TB_Node* node() const { return m_node; }
    // Forgets the node (its tree is going); the cell shows what it showed.
    void dropNode() { m_node = nullptr; }
    int32_t cellType() const { return m_type; }

    // Sets the cell up to show the node as a cell of that type.
    void setAttributesFromNode(TB_Node* node, int32_t type);

    QString stringValue() const { return m_string; }
    void setStringValue(const QString& text) { m_string = text; }
    // The cell's picture at its size in points (null: none).
    const QImage& image() const { return m_image; }
    bool isEnabled() const { return m_enabled; }
    void setEnabled(bool enabled) { m_enabled = enabled; }
    bool isLeaf() const { return m_leaf; }
    bool isEditable() const { return m_editable; }
    void setEditable(bool editable) { m_editable = editable; }
    bool isHighlighted() const { return m_highlighted; }
    void setHighlighted(bool highlighted) { m_highlighted = highlighted; }
    QString toolTip() const { return m_toolTip; }
    void setToolTip(const QString& text) { m_toolTip = text; }

    // The properties text of the node: type, size and date, and for a
    // template also its version, artist and copyright.
    QString stringProperties() const;
    // The font of the cell's text: 12 points for the three cell types, the
    // platform's standard size for any other.
    static QFont stringAttributes(int32_t type);
    QFont stringAttributes() const { return stringAttributes(m_type); }

    // The node's picture fitted into the box without enlarging: the small
    // icon or the large picture (a catalog's workspace icon taken as
    // 128 x 128).
    static QImage thumbnailOfSize(QSizeF box, TB_Node* node, bool small);
    QImage smallIcon() const;
    QImage thumbnailOfSize(QSizeF box) const;
    // The size (w, h) fitted into the box, keeping its proportions; never
    // larger than it was.
    static QSizeF fittedSize(QSizeF size, QSizeF box);

    // The name shortened in its middle until it is no wider than `width`:
    // whole characters (a character that takes two UTF-16 units, or a
    // cluster such as an emoji with a modifier, stays whole), the first and
    // the last always kept, names of six characters or fewer never touched.
    using TextWidth = std::function<qreal(const QString&)>;
    static QString filenameFittedInWidth(const QString& text, qreal width, const TextWidth& measure);
    static QString filenameFittedInWidth(const QString& text, qreal width, const QFont& font);

    // Draws the cell's contents (not its selection) in the frame of the view.
    virtual void drawInteriorWithFrame(QPainter& painter, const QRectF& frame, QWidget* view) const;
    virtual QSizeF cellSizeForBounds(const QRectF& bounds) const;
    // The editor's frame for an in-place rename of a cell in `frame`.
    QRectF editingFrame(const QRectF& frame) const;
    // Ends an in-place rename with the editor's text: renames the node when
    // the name is good, else shows its current name again. True when
    // renamed.
    bool endEditing(const QString& text);

private:
    TB_Node* m_node = nullptr;
    int32_t m_type = kNotSetUp;
    QString m_string;
    QImage m_image;
    QString m_toolTip;
    bool m_enabled = true;
    bool m_leaf = false;
    bool m_editable = false;
    bool m_highlighted = false;
};

// The taller cell of an information column's two rows.
class TB_InfoCell : public TB_Cell {
public:
    static constexpr qreal kRowHeight = 138;
    using TB_Cell::TB_Cell;
    QSizeF cellSizeForBounds(const QRectF& bounds) const override;
};

// The window system's image as a bitmap of its size in points (null for
// none); and a new window-system image (one reference) of a bitmap.
QImage TB_CellImageOf(NSImageRef image);
NSImageRef TB_CellNewImage(const QImage& bitmap);
