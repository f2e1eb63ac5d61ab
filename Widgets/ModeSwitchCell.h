#pragma once

#include "WidgetsExport.h"

#include <QImage>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <QVariant>

#include <memory>
#include <string>

class QDataStream;
class QMouseEvent;
class QPainter;
class ModeSwitchControl;

// Names of the frame image parts.
WIDGETS_EXPORT extern const QString ModeSwitchCellImageName_First;
WIDGETS_EXPORT extern const QString ModeSwitchCellImageName_Middle;
WIDGETS_EXPORT extern const QString ModeSwitchCellImageName_Last;
WIDGETS_EXPORT extern const QString ModeSwitchCellImageName_Separator;

// One segment of a ModeSwitchControl: the user's icon, drawn prepared at a
// fixed size on a frame in the look the control's state asks for. Its
// state, highlight and enabled state are the control's, asked through the
// control that last drew it; until it is drawn the cell has no control,
// answers NO and 0 and changes nothing there.
//
// Rectangles are in the control's coordinates with y upwards, as the fixed
// sizes are given.
class WIDGETS_EXPORT ModeSwitchCell {
public:
    enum Kind { First = 0, Middle = 1, Last = 2 };

    explicit ModeSwitchCell(const QImage& image = QImage());
    virtual ~ModeSwitchCell();
    ModeSwitchCell(const ModeSwitchCell&) = delete;
    ModeSwitchCell& operator=(const ModeSwitchCell&) = delete;

    static int currentVersion() { return 1; }

    // The icon; the cell keeps its own copy. Any image other than the one
    // held marks the cell changed.
    void setImage(const QImage& image);
    const QImage& image() const { return m_image; }
    void setRepresentedObject(const QVariant& object) { m_representedObject = object; }
    const QVariant& representedObject() const { return m_representedObject; }
    void setKeepsImageAspect(bool flag);
    bool keepsImageAspect() const { return m_keepsImageAspect; }
    void setSizesImageToFit(bool flag);
    bool sizesImageToFit() const { return m_sizesImageToFit; }
    // The cell's own action and target; none: the control's apply.
    void setAction(const std::string& action) { m_action = action; }
    const std::string& action() const { return m_action; }
    void setTarget(void* target) { m_target = target; }
    void* target() const { return m_target; }
    void setTag(int tag) { m_tag = tag; }
    int tag() const { return m_tag; }

    ModeSwitchControl* controlView() const { return m_control; }
    void setControlView(ModeSwitchControl* control) { m_control = control; }
    void setCellKind(int kind) { m_kind = kind; }
    int cellKind() const { return m_kind; }

    // State, highlight and enabling through the control.
    int state() const;
    void setState(int state);
    bool highlighted() const;
    void highlight(bool flag);
    bool isEnabled() const;
    void setEnabled(bool flag);
    bool showsInactiveState() const;
    // Asks the program whether the receiver of the cell's action takes it,
    // and enables or disables the whole control accordingly.
    void validate();
    void updateCell();
    // Tells the control, then drops the prepared icon.
    void cellChanged();

    // Private state.
    void setCellChanged(bool flag);
    bool isCellChanged() const { return m_changed || m_cachedImage.isNull(); }
    const QImage& cachedImage() const { return m_cachedImage; }
    // 3 highlighted, 2 on, 1 otherwise; the heavier neighbour draws the
    // separator between two cells.
    int cellWeight() const;
    QRectF hitRectForBounds(const QRectF& bounds) const;
    bool isHit(const QPointF& point) const;

    // Geometry.
    QSizeF cellSize() const { return minCellSizeForCellKind(m_kind); }
    QRectF drawingRectForBounds(const QRectF& bounds) const;
    static QSizeF minCellSizeForCellKind(int kind);
    static QRectF minHitRectForCellKind(int kind);
    static QRectF minCellDrawingRectForCellKind(int kind);
    static QSizeF minDrawingSizeForCellKind(int kind);

    // Frame images: the name the cell's present look gives `part`, and the
    // image itself (null when the library lacks it).
    QString frameImageName(const QString& part) const;
    QImage frameImage(const QString& part) const;
    QImage separatorImage() const { return frameImage(ModeSwitchCellImageName_Separator); }
    static QString normalImageName(const QString& part, int state);
    static QString pressedImageName(const QString& part, int state);
    static QString disabledImageName(const QString& part, int state);
    static QString inactiveImageName(const QString& part, int state);
    // The library's frame image of that name, cached while cells exist.
    static QImage imageWithName(const QString& name);
    static int appleAquaColorVariant();
    // How many images the class-wide cache holds (0: none, or no cache).
    static int cachedImageCount();

    // Drawing; `painter` draws in the control's Qt coordinates.
    void drawWithFrame(QPainter& painter, const QRectF& frame, ModeSwitchControl* view);
    void drawExteriorWithFrame(QPainter& painter, const QRectF& frame, ModeSwitchControl* view);
    void drawInteriorWithFrame(QPainter& painter, const QRectF& frame, ModeSwitchControl* view);
    // Prepares the icon at the size of the drawing rectangle, when changed.
    void calcDrawInfoForFrame(const QRectF& frame);

    // Tracking, driven by the control's mouse events.
    bool startTrackingAt(const QPointF& point, ModeSwitchControl* view);
    bool continueTrackingAt(const QPointF& last, const QPointF& current, ModeSwitchControl* view) { return false; }
    void stopTrackingAt(const QPointF& point, ModeSwitchControl* view, bool mouseIsUp);
    static bool prefersTrackingUntilMouseUp() { return false; }

    // A versioned stream of the cell's settings (no control, no target).
    void encodeWithCoder(QDataStream& stream) const;
    // Null when the stream holds no cell; a cell of another class version
    // keeps its initial settings.
    static std::unique_ptr<ModeSwitchCell> decode(QDataStream& stream);
    // Through the stream: same image, object, tag, flags and action; no
    // control, no prepared icon, no target.
    std::unique_ptr<ModeSwitchCell> copy() const;

private:
    ModeSwitchControl* m_control = nullptr;
    int m_kind = First;
    bool m_changed = false;
    QImage m_cachedImage;

    QImage m_image;
    QVariant m_representedObject;
    int m_tag = -1;
    bool m_keepsImageAspect = true;
    bool m_sizesImageToFit = true;
    std::string m_action;
    void* m_target = nullptr;
};
