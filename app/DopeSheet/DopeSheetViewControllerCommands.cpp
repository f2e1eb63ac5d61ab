#include "DopeSheet/DopeSheetViewController.h"

#include "CanvasViews/CStaticLightMatrix.h"
#include "Shell/MenuFromDictionary.h"
#include "Shell/ZVApplication.h"

#include "Bundle/NSBundleRef.h"
#include "PropertyList/PlistXml.h"

#include "CPelmoTable.h"
#include "DopeSheetCommands.h"
#include "ExtendedTableView.h"
#include "TableColumn.h"

#include <QMenu>
#include <QWidget>

#include <memory>

// The sheet's commands: the Element menu's, the grid's contextual menus' and
// the toolbar's, each with the update operation that validates it. The
// commands themselves (DopeSheetCommands) reach the window through the host
// below.

namespace {

// Answers a dialog that is not built yet as cancelled, so that its command
// ends without touching the sheet.
template <typename Answer>
std::optional<Answer> DialogNotBuiltYet()
{
    return std::nullopt;
}

class ControllerCommandHost : public DopeSheetCommandHost {
public:
    explicit ControllerCommandHost(DopeSheetViewController& controller)
        : m_controller(controller)
    {
    }

    DS_DopeSheetViewImpl* dopeSheetImpl() override { return m_controller.impl(); }
    bool inModalMode() override
    {
        ZVApplication* application = ZVApplication::shared();
        return application && application->inModalMode();
    }
    int numberOfColumns() override { return m_controller.pelmoGrid() ? m_controller.numberOfColumns() : 0; }
    RECT selection() override { return m_controller.pelmoGrid() ? m_controller.selection() : RECT{}; }
    POINT currentCell() override { return m_controller.pelmoGrid() ? m_controller.currentCell() : POINT{}; }
    void editCurrentCell() override
    {
        CPelmoGrid* grid = m_controller.pelmoGrid();
        if (!grid)
            return;
        const POINT cell = grid->currentCell();
        grid->editColumn(cell.x, cell.y, true);
    }
    void setAllColumnWidths(double width) override
    {
        CPelmoGrid* grid = m_controller.pelmoGrid();
        if (!grid)
            return;
        ExtendedTableView& table = grid->table();
        for (int column = 0; column < table.numberOfColumns(); ++column)
            table.tableColumn(column).setWidth(static_cast<int>(width));
        grid->tile();
    }
    void sendSelectionToLightTable(NSValidatedUserInterfaceItem*) override
    {
        if (CStaticLightMatrix* lightTable = m_controller.staticLightMatrix())
            lightTable->onAddDopeSheetSelection();
    }
    std::optional<DopeSheetAddElementsAnswer> runAddElementsDialog(const std::string&) override
    {
        return DialogNotBuiltYet<DopeSheetAddElementsAnswer>();
    }
    std::optional<std::string> runAnnotationDialog(const std::string&) override
    {
        return DialogNotBuiltYet<std::string>();
    }
    std::optional<DopeSheetCreateCellsAnswer> runCreateCellsDialog(int, int, int, bool) override
    {
        return DialogNotBuiltYet<DopeSheetCreateCellsAnswer>();
    }
    std::optional<DopeSheetVectorizeAnswer> runImportVectorizeDialog() override
    {
        return DialogNotBuiltYet<DopeSheetVectorizeAnswer>();
    }

private:
    DopeSheetViewController& m_controller;
};

// The commands and their host live as long as the controller's commands
// that share them.
struct SheetCommands {
    explicit SheetCommands(DopeSheetViewController& controller)
        : host(controller), commands(host)
    {
    }
    ControllerCommandHost host;
    DopeSheetCommands commands;
};

// The grid's menus as the bundle describes them; an empty dictionary when
// the resource is missing or cannot be read.
PlistValue GridMenusResource()
{
    const std::filesystem::path path = NSBundle_pathForResource("DopeSheetMenus", "plist");
    if (path.empty())
        return {};
    try {
        return PlistXml_ReadFile(path);
    } catch (const PlistError&) {
        return {};
    }
}

} // namespace

void DopeSheetViewController::registerCommands()
{
    auto sheet = std::make_shared<SheetCommands>(*this);
    for (const std::string& action : DopeSheetCommands::actions()) {
        addCommand(
            action, [sheet, action](NSValidatedUserInterfaceItem* sender) { sheet->commands.performAction(action, sender); },
            [sheet](NSValidatedUserInterfaceItem* item) { return sheet->commands.validateUserInterfaceItem(item); });
    }
}

CPelmoGrid::Menus DopeSheetViewController::makeGridMenus()
{
    const PlistValue resource = GridMenusResource();
    QWidget* owner = window();
    auto menu = [&](const char* name) {
        QMenu* made = Menu_withDictionary(resource.Find(name));
        // The window keeps its menus: they go with it.
        made->setParent(owner, made->windowFlags());
        return made;
    };
    CPelmoGrid::Menus menus;
    menus.top = menu("top");
    menus.element = menu("element");
    menus.vectorCell = menu("vectorCell");
    menus.imageCell = menu("imageCell");
    menus.cellSmall = menu("cellSmall");
    menus.soundCell = menu("soundCell");
    menus.mediaCell = menu("mediaCell");
    menus.soundLevel = menu("soundLevel");
    menus.importSound = menu("importSound");
    return menus;
}
