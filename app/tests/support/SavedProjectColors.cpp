/*
 * Loads a saved project through a standalone engine document, whose construction registers the
 * persistent types first. It copies out each palette's name and packed colours and each pen
 * style's name and sizes, then closes the document. A project that fails to load returns with
 * loaded false and empty lists.
 */
#include "SavedProjectColors.h"

#include "ProjectOnItsOwn.h"

#include "Color/CM_Color.h"
#include "Color/CM_Palette.h"
#include "Color/CM_PaletteList.h"
#include "Document/CCorvaneDocImp.h"
#include "Pen/CPenStyle.h"
#include "Pen/CPenStyleList.h"
#include "Project/CAnimationSetObj.h"

SavedProjectColors SavedProjectColors_read(const std::string& folder)
{
    ProjectOnItsOwn project;
    CCorvaneDocImp& doc = project.doc;
    SavedProjectColors out;
    if (!doc.Load(UT_String(folder)))
        return out;
    out.loaded = true;
    CAnimationSetObj* set = doc.GetAnimationSet();
    const CM_PaletteList& list = *set->GetPaletteList();
    for (size_t p = 0; p < list.GetPaletteCount(); ++p) {
        const CM_Palette* palette = list.GetPalette(p);
        SavedPaletteColors saved;
        saved.name = palette->GetName().str();
        for (size_t c = 0; c < palette->GetColorCount(); ++c)
            if (const CM_Color* color = palette->GetColorAt(c)) {
                const CM_RGBA v = color->GetColor();
                // Packs red into the top byte and alpha into the lowest: r 255, g 0, b 128, a 255
                // gives 0xFF0080FF.
                saved.colors.push_back(unsigned(v.r) << 24 | unsigned(v.g) << 16 | unsigned(v.b) << 8 | v.a);
            }
        out.palettes.push_back(saved);
    }
    const CPenStyleList& pens = *set->GetPenStyleList();
    for (size_t i = 0; i < pens.GetCount(); ++i) {
        const CPenStyle* pen = pens.GetPen(i);
        out.pens.push_back({pen->name.str(), pen->minSize, pen->maxSize, pen->smooth});
    }
    doc.Close();
    return out;
}
