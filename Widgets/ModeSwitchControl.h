#pragma once

#include "WidgetsExport.h"

#include <QWidget>

#include <memory>
#include <string>
#include <vector>

class QDataStream;
class ModeSwitchCell;

// A segmented control: a row of image cells (ModeSwitchCell) of fixed sizes
// by kind, one point apart, of which at most one is selected and at most one
// highlighted. Choosing a cell selects it and sends its action (or the
// control's) through the program's action lookup (ModeSwitchEnvironment).
//
// Geometry is in the control's own coordinates with y upwards (x from the
// left, y from the bottom edge), as the cells' fixed sizes are given; the
// control converts from and to Qt's coordinates where it paints and takes
// the mouse.
class WIDGETS_EXPORT ModeSwitchControl : public QWidget {
public:
    explicit ModeSwitchControl(QWidget* parent = nullptr);
    ~ModeSwitchControl() override;

    static int currentVersion() { return 1; }

    // The cells, left to right; the control owns them.
    const std::vector<std::unique_ptr<ModeSwitchCell>>& cells() const { return m_cells; }
    int cellCount() const { return static_cast<int>(m_cells.size()); }
    // Null unless 0 <= index < count.
    ModeSwitchCell* cellAtIndex(int index) const;
    // -1 when the cell is not in the list.
    int indexOfCell(const ModeSwitchCell* cell) const;
    void addCell(std::unique_ptr<ModeSwitchCell> cell);
    // A negative index means the end.
    void insertCell(std::unique_ptr<ModeSwitchCell> cell, int index);
    // Takes the cell out and hands it back (null when not in the list).
    std::unique_ptr<ModeSwitchCell> removeCell(ModeSwitchCell* cell);
    // A negative index means the last cell; an index not below the count
    // throws std::out_of_range.
    std::unique_ptr<ModeSwitchCell> removeCellAtIndex(int index);
    ModeSwitchCell* addCellWithImage(const QImage& image);
    ModeSwitchCell* insertCellWithImage(const QImage& image, int index);

    // Selection and highlight are stored indices: inserting or removing
    // cells leaves them as they are.
    void selectCellAtIndex(int index);
    void selectCell(const ModeSwitchCell* cell);
    int indexOfSelectedCell() const { return m_selectedCell; }
    ModeSwitchCell* selectedCell() const { return cellAtIndex(m_selectedCell); }
    void highlightCellAtIndex(int index);
    void highlightCell(const ModeSwitchCell* cell);
    int indexOfHighlightedCell() const { return m_highlightedCell; }
    ModeSwitchCell* highlightedCell() const { return cellAtIndex(m_highlightedCell); }

    void setShowsInactiveState(bool flag);
    bool showsInactiveState() const { return m_showsInactiveState; }
    void setTrackingContinuously(bool flag);
    bool trackingContinuously() const { return m_trackingContinuously; }
    void setAction(const std::string& action) { m_action = action; }
    const std::string& action() const { return m_action; }
    void setTarget(void* target) { m_target = target; }
    void* target() const { return m_target; }
    void setTag(int tag) { m_tag = tag; }
    int tag() const { return m_tag; }
    // Whether the window is not the active one.
    bool inactive() const;

    // Enables the control when the receiver of its action takes it, then
    // lets every cell validate (each sets the whole control's state, so
    // the last cell's answer stands).
    void validate();
    // The control's action and target stand in for those missing.
    bool sendAction(const std::string& action, void* target, ModeSwitchCell* cell = nullptr);

    void updateCell(const ModeSwitchCell* cell);
    void cellChanged(const ModeSwitchCell* cell);

    // Geometry.
    void calcSize();
    void sizeToFit();
    // A cell not in the list gets an empty rectangle.
    QRectF boundsForCell(const ModeSwitchCell* cell) const;
    QRectF rectForCellAtIndex(int index) const;
    static QSizeF controlSizeForCellCount(int count);
    static int cellCountForControlSize(const QSizeF& size);
    ModeSwitchCell* hitCell(const QPointF& point) const;
    // The cell whose separator image is drawn in the gap left of the cell
    // at `index`; null for the first cell.
    ModeSwitchCell* separatorCellBefore(int index) const;

    void setNeedsCalcSize(bool flag) { m_needsCalcSize = flag; }
    bool needsCalcSize() const { return m_needsCalcSize; }

    // A versioned stream of the control's settings and cells (not the
    // highlight, not the target).
    void encodeWithCoder(QDataStream& stream) const;
    // Null when the stream holds no control; one written with another class
    // version has the initial settings and no cells.
    static std::unique_ptr<ModeSwitchControl> decode(QDataStream& stream, QWidget* parent = nullptr);

    // Y-up control coordinates from and to Qt's.
    QPointF pointFromWidget(const QPointF& point) const;
    QRectF rectToWidget(const QRectF& rect) const;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    friend void ModeSwitch_userDefaultsDidChange();
    void applyInitialSettings();
    void drawCell(QPainter& painter, ModeSwitchCell* cell);
    void drawSeparatorBeforeCell(QPainter& painter, int index);
    void findAgain(const QPointF& point);
    void preferencesChanged() { update(); }

    std::vector<std::unique_ptr<ModeSwitchCell>> m_cells;
    int m_highlightedCell = -1;
    int m_selectedCell = -1;
    bool m_showsInactiveState = false;
    bool m_trackingContinuously = true;
    std::string m_action;
    void* m_target = nullptr;
    int m_tag = -1;
    bool m_needsCalcSize = false;

    // Mouse tracking: the pressed cell, the cell tracking now (null while
    // waiting for the pointer to come back to a cell).
    enum class Tracking { None, Cell, Waiting };
    Tracking m_tracking = Tracking::None;
    ModeSwitchCell* m_firstCell = nullptr;
    ModeSwitchCell* m_currentCell = nullptr;
};
