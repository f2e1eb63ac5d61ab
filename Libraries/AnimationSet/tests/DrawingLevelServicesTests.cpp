// A new project made with the library's own level services (no fixtures):
// its first drawing level is a real vector level that uses the project's
// palettes.

#include "AnimationSet_RegisterPersistentTypes.h"
#include "Drawings/AS_VectorGraphicLevelObj.h"
#include "Project/CAnimationSetObj.h"
#include "Scene/CDopeSheetObj.h"

#include <gtest/gtest.h>

TEST(DrawingLevelServices, ANewProjectGetsAVectorLevelWithTheProjectPalettes)
{
    AnimationSet_RegisterPersistentTypes();
    CAnimationSetObj set;
    set.InitNewSet();
    CDopeSheetObj* scene = set.GetCurrentScene();
    ASSERT_NE(scene, nullptr);
    auto* level = dynamic_cast<AS_VectorGraphicLevelObj*>(scene->FindLevel(2002));
    ASSERT_NE(level, nullptr);
    EXPECT_EQ(level->GetName(), UT_String::Localized("IDS_VECTOR"));
    EXPECT_EQ(level->GetPaletteList(), set.GetPaletteList());
}
