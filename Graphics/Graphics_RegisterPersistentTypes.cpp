/*
 * Registers the graphics classes that archives store, one CPersistentType per class, each under
 * the name string it is given.
 */
#include "Graphics_RegisterPersistentTypes.h"

#include "Archive/CPersistentType.h"
#include "Color/CM_Color.h"
#include "Color/CM_Palette.h"
#include "Color/CM_PaletteList.h"
#include "Color/GR_Color.h"
#include "ColorCommands/CUI_RecoverColors.h"
#include "Drawing/GR_BitmapDrawingObj.h"
#include "Pen/CPenStyle.h"
#include "Pen/CPenStyleList.h"
#include "Vector/GR_Layer.h"
#include "Vector/GR_VectorDrawingObj.h"

void Graphics_RegisterPersistentTypes()
{
    // Function-local statics are built only on the first call, so each registration happens once
    // and later calls do nothing; the string, not the class name, is what each type is registered
    // under, so GR_Layer goes in as "Layer".
    static const CPersistentType<CM_PaletteList> paletteList("CM_PaletteList");
    static const CPersistentType<CM_Color> color("CM_Color");
    static const CPersistentType<CM_Palette> palette("CM_Palette");
    static const CPersistentType<CUI_RecoverColors> recoverColors("CUI_RecoverColors");
    static const CPersistentType<CPenStyle> penStyle("CPenStyle");
    static const CPersistentType<CPenStyleList> penStyleList("CPenStyleList");
    static const CPersistentType<GR_Color> grColor("GR_Color");
    static const CPersistentType<GR_VectorDrawingObj> vectorDrawing("VectorDrawingObj");
    static const CPersistentType<GR_Layer> layer("Layer");
    static const CPersistentType<GR_BitmapDrawingObj> bitmapDrawing("BitmapDrawingObj");
}
