#pragma once

#include "Shell/KivoWindowController.h"

#include <QRectF>
#include <QSizeF>

#include <vector>

// A tool palette: one row or one column of palette controls (image buttons,
// popup buttons, camera lists and separators) built once from the palette
// list (the Info.plist key "KivoToolbars"; the controller's internal name is
// its key there) and laid out by the controller. The window-list entry's
// key "vertical", whatever its value, makes a column, and its
// "context_help_tag" names the palette's help page. Geometry is worked in
// y-up content coordinates, as the palette list's layout is defined; the
// Qt side only flips the y of each control. The palette disables its
// controls when it comes to the front (the next update re-validates them)
// and restores only its position from a stored state.
class ToolbarWindowController : public KivoWindowController {
    Q_OBJECT
public:
    explicit ToolbarWindowController(QObject* parent = nullptr);

    std::string descriptionName() const { return internalName(); }
    // 0 a column, 1 a row.
    int toolbarOrientation() const { return m_vertical ? 0 : 1; }

    // The construction, run once from the initial settings.
    void reconstructToolbar();
    void removeContents();
    QWidget* contentView();

    // Layout operations in the row's along/across terms.
    static QSizeF sizeOriented(QSizeF size, int orientation);
    static QPointF pointOriented(QPointF point, int orientation);
    QRectF initialUsedArea() const;
    QRectF usedArea() const { return m_usedArea; }
    void enlargeUsedAreaBySize(QSizeF size);
    QSizeF finalContentSizeFromUsedArea(const QRectF& used) const;

    // A control's frame in the palette's y-up content coordinates.
    QRectF frameOfControl(const QWidget* control) const;
    // The panel's content size.
    QSizeF contentSize() const { return m_contentSize; }
    // The controls in order of creation.
    const std::vector<QWidget*>& controls() const { return m_controls; }

    void putWindowFront(QObject* sender, bool display) override;
    void adoptNamedState(const PlistValue::Dictionary& state) override;

protected:
    void applyInitialSettings(const PlistValue& dictionary) override;

private:
    void startToolbarConstruction();
    void realizeToolbarDescription(const PlistValue::Array& items);
    void processToolbarItem(const PlistValue& item);
    static int toolbarItemKind(const PlistValue& item);
    void addSeparator();
    void addControl(QWidget* control);
    void stopToolbarConstruction();
    void placeControl(QWidget* control, QPointF origin);

    QRectF m_usedArea;
    QSizeF m_contentSize;
    bool m_vertical = false;
    std::vector<QWidget*> m_controls;
    // Each control's origin in y-up content coordinates.
    std::vector<QPointF> m_origins;
};
