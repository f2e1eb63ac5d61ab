#include "DopeSheet/DopeSheetViewController.h"

// The sheet's commands: the Element menu's, the grid's contextual menus' and
// the toolbar's, each with the update operation that validates it.

void DopeSheetViewController::registerCommands() {}

CPelmoGrid::Menus DopeSheetViewController::makeGridMenus()
{
    return {};
}
