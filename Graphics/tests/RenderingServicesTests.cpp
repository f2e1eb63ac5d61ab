// The model's only road to rendering: drawings, cache owner ids and view
// colours go through the installed services, and without any the model
// still works (nothing drawn, no ids).
#include "support/VectorTestSupport.h"

#include "Color/CM_Color.h"
#include "Drawing/GR_BitmapDrawingObj.h"
#include "Drawing/GR_RenderingServices.h"
#include "Vector/GR_Component.h"
#include "Vector/GR_Contour.h"
#include "Vector/GR_VectorDrawingObj.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Records every drawing and every dropped cache owner it is given, hands out owner ids counting up
// from 41, and resolves only colour id 5, to its own colour; the matrix and palette calls do
// nothing.
class RenderingServicesRecorder : public GR_RenderingServices
{
public:
    void DrawVectorDrawing(GR_VectorDrawingObj& d, CGraphicOps&) override { drawn.push_back(&d); }
    void DrawBitmapDrawing(GR_BitmapDrawingObj& d, CGraphicOps&) override { drawn.push_back(&d); }
    int32_t NewCacheOwnerId() override { return ++lastId; }
    void DropCacheOwner(int32_t owner) override { dropped.push_back(owner); }
    CM_Color* FindColorObject(CGraphicOps&, uint64_t id) override { return id == 5 ? &opaque : nullptr; }
    void GetModelViewMatrix(CGraphicOps&, UT_Matrix4&) override {}
    void SetModelViewMatrix(CGraphicOps&, const UT_Matrix4&) override {}
    CM_PaletteList* SetPaletteList(CGraphicOps&, CM_PaletteList*) override { return nullptr; }

    std::vector<GR_DrawingObj*> drawn;
    std::vector<int32_t> dropped;
    int32_t lastId = 40;
    CM_Color opaque{"o", CM_Color::kSolid, -1, 0};
};

struct RenderingServicesFixture : ::testing::Test
{
    RenderingServicesFixture()
    {
        services.opaque.AddMarker(CM_GradientData(0.0, CM_RGBA(1, 2, 3, 255)));
        // Installed for each test and removed in the destructor, so no later test reaches a
        // destroyed recorder.
        GR_RenderingServices::Install(&services);
    }
    ~RenderingServicesFixture() override { GR_RenderingServices::Install(nullptr); }
    RenderingServicesRecorder services;
    // Never dereferenced by the model: it only hands it on.
    CGraphicOps& ops = *reinterpret_cast<CGraphicOps*>(&opsStorage);
    alignas(16) unsigned char opsStorage[16] = {};
};

} // namespace

TEST(RenderingServicesAbsent, TheModelWorksWithoutRendering)
{
    GR_RenderingServices::Install(nullptr);
    GR_Layer layer;
    // With no services installed, a layer's id stays 0.
    EXPECT_EQ(layer.GetId(), 0u);
    AddSquare(layer, 0, 0, 10, 10);
    alignas(16) unsigned char storage[16] = {};
    CGraphicOps& ops = *reinterpret_cast<CGraphicOps*>(&storage);
    GR_Contour* face = layer.RootComponents()[0]->inner[0];
    face->PaintRegion(GR_ColorRef(new GR_Color(5)));
    EXPECT_EQ(face->IsOpaqueFilled(ops), 0) << "no colour object: translucent";
    GR_VectorDrawingObj drawing;
    // Drawing without services only has to return.
    drawing.Draw(ops);
}

TEST_F(RenderingServicesFixture, DrawingsIdsAndColoursGoThroughTheServices)
{
    GR_VectorDrawingObj vector;
    GR_BitmapDrawingObj bitmap;
    vector.Draw(ops);
    bitmap.Draw(ops);
    // The services receive each drawing object itself, in call order.
    EXPECT_EQ(services.drawn, (std::vector<GR_DrawingObj*>{&vector, &bitmap}));

    uint32_t id = 0;
    {
        GR_Layer layer;
        id = layer.GetId();
        // The first id is lastId + 1 = 41; asking again returns it without a new one.
        EXPECT_EQ(id, 41u);
        EXPECT_EQ(layer.GetId(), id) << "kept";
        AddSquare(layer, 0, 0, 10, 10);
        GR_Contour* face = layer.RootComponents()[0]->inner[0];
        face->PaintRegion(GR_ColorRef(new GR_Color(5)));
        // Id 5 resolves to the recorder's colour, whose only marker has alpha 255, so the face
        // counts as opaque; id 6 resolves to nothing.
        EXPECT_EQ(face->IsOpaqueFilled(ops), 1);
        face->PaintRegion(GR_ColorRef(new GR_Color(6)));
        EXPECT_EQ(face->IsOpaqueFilled(ops), 0);
        // Cleared so that only what the layer's destruction drops is checked below.
        services.dropped.clear();
    }
    EXPECT_EQ(services.dropped, (std::vector<int32_t>{int32_t(id)})) << "a layer's end drops its lists";
}
