/*
 * Builds and saves a test project whose first drawing level shows one vector drawing: a single
 * horizontal stroke in a new solid palette colour made from the header's ink constants.
 * WriteProject makes the project, adds the "Inks" palette and its colour, then passes the colour's
 * id to BandDrawing so the stroke's line style refers to it. The document is closed after saving,
 * whether or not the save succeeded.
 */
#include "TranslucentInkProject.h"

#include "ProjectOnItsOwn.h"

#include "Color/CM_Color.h"
#include "Color/CM_Palette.h"
#include "Color/CM_PaletteList.h"
#include "Document/CCorvaneDocImp.h"
#include "Drawings/AS_DopeSheetDrawingObj.h"
#include "Drawings/AS_DrawingLevelObj.h"
#include "Geometry/GR_BezierPath2d.h"
#include "Project/CAnimationSetObj.h"
#include "Scene/CDopeSheetObj.h"
#include "Vector/GR_Layer.h"
#include "Vector/GR_VectorDrawingObj.h"
#include "Vector/GR_VectorStroke.h"

namespace TranslucentInk {
namespace {

GR_VectorDrawingObj* BandDrawing(uint64_t colorId)
{
    auto* drawing = new GR_VectorDrawingObj();
    // The layer must exist at index 0 before the stroke is added through GetLayer(0).
    drawing->InsertLayer(new GR_Layer, 0);
    GR_BezierPath2d path;
    path.AddLine(GR_Point2d(-kBandHalfLength, kBandY), GR_Point2d(kBandHalfLength, kBandY));
    auto* stroke = new GR_VectorStroke(path);
    stroke->data.lineStyle = GR_LineStyle(GR_LineStyle::kColorAndWidth, colorId, kBandWidth);
    drawing->GetLayer(0)->AddStroke(stroke);
    drawing->SetModified();
    return drawing;
}

} // namespace

bool WriteProject(const std::string& folder, std::string& why)
{
    ProjectOnItsOwn project;
    if (!project.New(why))
        return false;
    CCorvaneDocImp& doc = project.doc;
    CAnimationSetObj* set = doc.GetAnimationSet();
    CM_Palette* palette = set->GetPaletteList()->AddPalette("Inks", "Inks");
    auto* color = new CM_Color("Glass", CM_Color::kSolid, -1, 0);
    // One marker at position 0.0 gives the solid colour its single RGBA value.
    color->AddMarker(CM_GradientData(0.0, CM_RGBA(kRed, kGreen, kBlue, kAlpha)));
    palette->AddColor(color);
    AS_DrawingLevelObj* drawings = FirstDrawingLevel(set->GetSceneAt(0));
    if (!drawings) {
        why = "the new project has no drawing level";
        return false;
    }
    drawings->SetCellDrawing("1", 0);
    // Cell "1" is assigned first so the drawing at index 0 exists to receive the band.
    drawings->GetDrawingAt(0)->SetDrawing(BandDrawing(uint64_t(color->GetId())));
    const bool saved = doc.Save(UT_String(folder), true);
    // The document is closed even when saving failed; the reason is set afterwards.
    doc.Close();
    if (!saved)
        why = "the project was not saved";
    return saved;
}

} // namespace TranslucentInk
