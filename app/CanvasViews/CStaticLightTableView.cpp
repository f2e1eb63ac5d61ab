/*
 * Builds the static light table container from several pieces: a scroll area holding the matrix, a
 * context menu read from the bundle's plist, an engine panel implementation created over the
 * matrix, and a responder inserted into the view's responder chain. The responder registers each
 * name in the action list with an empty handler and asks the container to validate it, so the
 * container only enables or disables commands. The destructor undoes this setup. First the
 * responder leaves the chain and forgets the view before its release, then the implementation is
 * deleted, then the scroll area with the matrix.
 */
#include "CanvasViews/CStaticLightTableView.h"

#include "CanvasViews/CStaticLightMatrix.h"
#include "Shell/MenuFromDictionary.h"

#include "Bundle/NSBundleRef.h"
#include "Controls/DS_SLTViewImplEntryPoints.h"
#include "PropertyList/PlistXml.h"
#include "QtViewHandles.h"
#include "Responder/NSResponder.h"
#include "Responder/NSValidatedUserInterfaceItem.h"
#include "Views/NSViewRef.h"

#include <QMenu>
#include <QScrollArea>
#include <QVBoxLayout>

#include <algorithm>
#include <iterator>

namespace {

// Both answers() and the responder's registration read this list, so adding a name here registers
// it and makes it validate as enabled.
const char* const kCStaticLightTableViewActions[] = {
    "onAddDopeSheetSelection:", "onRemove:",  "onRemoveAll:",        "onUnderlayAll:",   "onOverlayAll:",
    "onShowAll:",               "onHideAll:", "onShowHideElement:", "onHideAllOthers:",
};

// The panel's context menu as the bundle describes it; an empty menu when
// the resource is missing or cannot be read.
std::unique_ptr<QMenu> CStaticLightTableViewMenu()
{
    PlistValue resource;
    const std::filesystem::path path = NSBundle_pathForResource("StaticLightTableMenu", "plist");
    if (!path.empty()) {
        try {
            // A parse failure is caught and leaves the value empty, the same as when no path is
            // found, so the menu is built from nothing.
            resource = PlistXml_ReadFile(path);
        } catch (const PlistError&) {
            resource = PlistValue();
        }
    }
    return std::unique_ptr<QMenu>(Menu_withDictionary(resource.Find("menu")));
}

class CStaticLightTableViewResponder : public NSResponder {
public:
    explicit CStaticLightTableViewResponder(CStaticLightTableView* view)
        : m_view(view)
    {
        for (const char* selector : kCStaticLightTableViewActions)
            addAction(selector, [](NSValidatedUserInterfaceItem*) {});
    }
    // Called from the destructor so that any later validation returns false instead of reaching a
    // destroyed view.
    void forget() { m_view = nullptr; }
    bool respondsToValidation() const override { return true; }
    bool validateUserInterfaceItem(NSValidatedUserInterfaceItem* item) override
    {
        // A null view or a null item both disable the item.
        return m_view && item && m_view->validateAction(item->action());
    }
    std::string className() const override { return "CStaticLightTableView"; }

private:
    CStaticLightTableView* m_view;
};

} // namespace

CStaticLightTableView::CStaticLightTableView(QWidget* parent)
    : QWidget(parent), m_scrollView(new QScrollArea(this)), m_staticLightMatrix(new CStaticLightMatrix()),
      m_menu(CStaticLightTableViewMenu()), m_impl(DS_SLTViewImpl_create(m_staticLightMatrix)),
      m_responder(new CStaticLightTableViewResponder(this))
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_scrollView);
    // The matrix sizes itself to the visible area, and beyond it sideways
    // when its columns need more room.
    m_scrollView->setWidgetResizable(false);
    m_scrollView->setWidget(m_staticLightMatrix);
    // The menu stays owned by m_menu; the matrix keeps only a guarded pointer to it.
    m_staticLightMatrix->setContextMenu(m_menu.get());
    NSViewRef_insertResponder(QtViewRef(this), m_responder);
}

CStaticLightTableView::~CStaticLightTableView()
{
    NSViewRef_removeResponder(QtViewRef(this), m_responder);
    static_cast<CStaticLightTableViewResponder*>(m_responder)->forget();
    m_responder->release();
    // The implementation created over the matrix is deleted while the matrix still exists.
    DS_SLTViewImpl_delete(m_impl);
    // The matrix goes before the menu it shows.
    delete m_scrollView;
}

bool CStaticLightTableView::answers(const std::string& action)
{
    // Exact string comparison, so the trailing colon is part of the name.
    return std::any_of(std::begin(kCStaticLightTableViewActions), std::end(kCStaticLightTableViewActions),
                       [&](const char* name) { return action == name; });
}

bool CStaticLightTableView::validateAction(const std::string& action) const
{
    if (action == "onAddDopeSheetSelection:")
        return true;
    if (action == "onRemove:")
        return m_staticLightMatrix->selection() >= 0;
    if (action == "onRemoveAll:")
        return m_staticLightMatrix->count() > 0;
    // Any other name is enabled only if listed: "onHideAll:" gives true, "onOverlayUnderlay:" is
    // not in the list and gives false.
    return answers(action);
}
