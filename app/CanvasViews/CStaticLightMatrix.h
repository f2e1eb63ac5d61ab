#pragma once

#include "DragMatrix.h"

#include <QMenu>
#include <QPointer>

#include <memory>
#include <string>

class CAnimationSetObj;
class DD_ZarvonixDDReceiver;
class DS_SLTViewImpl;
class DS_StaticLightTableElement;
class NSResponder;

// The static light table panel: one cell per pinned drawing, running down
// the columns, each with its thumbnail, its name and its show/hide and
// under/over toggles. Cells are reordered by dragging; drawings dragged in
// from the exposure sheet are pinned. The pins themselves live in the
// engine side, reached only through its plain entries.
class CStaticLightMatrix : public DragMatrix {
public:
    static constexpr int kCellWidth = 70;
    static constexpr int kCellHeight = 110;

    explicit CStaticLightMatrix(QWidget* parent = nullptr);
    ~CStaticLightMatrix() override;

    // Attaches the panel to the project (null detaches and empties it).
    void setDocument(CAnimationSetObj* document);
    // Lays the cells out for the entries and the frame's height.
    void recalc();
    void resetContent();
    int count() const override;
    DS_StaticLightTableElement* getElementForCell(const QWidget* cell) const;
    QString dragType() const override;
    void dropped(int from, int to) override;
    // Hands the matrix selection to the engine side.
    void syncSelection();
    // Renders fresh thumbnails of edited drawings.
    void updateThumbnails();
    DS_SLTViewImpl* impl() const { return m_impl; }

    // The panel's commands.
    void onAddDopeSheetSelection();
    void onRemove();
    void onRemoveAll();
    void onUnderlayAll();
    void onOverlayAll();
    void onShowAll();
    void onHideAll();
    void onShowHideElement();
    void onHideAllOthers();
    void onOverlayUnderlay();
    // Whether the command of that action name is enabled.
    bool validateAction(const std::string& action) const;

    // The pasteboard type of a drag of exposure-sheet cells.
    static QString exposureSheetDragType();

    // The panel's context menu (not taken). It shows over the cells and
    // over the empty part of the scroll view; a click on a cell selects it
    // first, so that the commands act on the drawing under the pointer.
    void setContextMenu(QMenu* menu) { m_menu = menu; }
    QMenu* contextMenu() const { return m_menu; }

protected:
    QWidget* makeCell() override;
    void mousePressEvent(QMouseEvent* event) override;
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dragLeaveEvent(QDragLeaveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    void showContextMenu(const QPoint& global);
    // Which road a drag takes: 1 reordering, 2 the program's drop, 0 none.
    int dragRoad(const QMimeData* data) const;
    void followParent();
    void command(void (*entry)(DS_SLTViewImpl*));

    DS_SLTViewImpl* m_impl;
    std::unique_ptr<DD_ZarvonixDDReceiver> m_receiver;
    QWidget* m_followed = nullptr;
    NSResponder* m_responder;
    QPointer<QMenu> m_menu;
};
