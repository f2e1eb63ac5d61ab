#include "Graphics_RegisterPersistentTypes.h"

#include "Archive/CPersistentType.h"
#include "Color/CM_Color.h"
#include "Color/CM_Palette.h"
#include "Color/CM_PaletteList.h"
#include "Color/GR_Color.h"
#include "ColorCommands/CUI_RecoverColors.h"
#include "Pen/CPenStyle.h"
#include "Pen/CPenStyleList.h"

void Graphics_RegisterPersistentTypes()
{
    static const CPersistentType<CM_PaletteList> paletteList("CM_PaletteList");
    static const CPersistentType<CM_Color> color("CM_Color");
    static const CPersistentType<CM_Palette> palette("CM_Palette");
    static const CPersistentType<CUI_RecoverColors> recoverColors("CUI_RecoverColors");
    static const CPersistentType<CPenStyle> penStyle("CPenStyle");
    static const CPersistentType<CPenStyleList> penStyleList("CPenStyleList");
    static const CPersistentType<GR_Color> grColor("GR_Color");
}
