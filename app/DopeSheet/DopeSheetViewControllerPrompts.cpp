#include "DopeSheet/DopeSheetViewController.h"

#include "String/UT_String.h"

// The questions the sheet's engine asks through the window. Until the
// dialogs exist every question reads as cancelled.

bool DopeSheetViewController::askForNewLevelName(UT_String&, const UT_String&, const UT_String&)
{
    return false;
}

bool DopeSheetViewController::askForNewCellName(UT_String&, const UT_String&)
{
    return false;
}

bool DopeSheetViewController::askForExposure(int& exposure, int)
{
    exposure = 0;
    return false;
}
