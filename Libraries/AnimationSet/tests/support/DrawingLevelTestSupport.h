#pragma once

// Drawing levels for tests: a vector content class with a stored form and
// bounds, levels built from a picture of their cells ("1 1 . 2": drawing
// names, "." for an empty cell), and the picture of a level's cells.

#include "support/LevelTestSupport.h"

#include "Drawings/AS_BitmapLevelObj.h"
#include "Drawings/AS_VectorGraphicLevelObj.h"
#include "DragDrop_RegisterPersistentTypes.h"
#include "Vector/GR_VectorDrawingObj.h"

#include <sstream>

class FxVectorDrawing;
template <> struct DB_ClassId<FxVectorDrawing> { static constexpr uint16_t value = 970; };

// Vector content that stores one number and its bounds.
class FxVectorDrawing : public GR_VectorDrawingObj {
public:
    explicit FxVectorDrawing(int32_t v = 0) : value(v) {}
    void Load(DB_Archive& archive) override { archive >> value >> bounds.x0 >> bounds.y0 >> bounds.x1 >> bounds.y1; }
    void Save(DB_Archive& archive) const override
    {
        archive << value << bounds.x0 << bounds.y0 << bounds.x1 << bounds.y1;
    }
    UT_Rect GetBounds() override { return bounds; }

    int32_t value = 0;
    UT_Rect bounds;
};

inline void RegisterDrawingFixtures()
{
    RegisterFixtures();
    DragDrop_RegisterPersistentTypes();
    static const CPersistentType<FxVectorDrawing> drawing("FxVectorDrawing");
}

inline std::unique_ptr<AS_VectorGraphicLevelObj> MakeLevel(const char* picture, const char* name = "Pencil",
                                                           int32_t levelId = 2001)
{
    std::unique_ptr<AS_VectorGraphicLevelObj> level(AS_CreateVectorLevel(name, levelId));
    std::istringstream in(picture);
    std::string token;
    for (int32_t frame = 0; in >> token; ++frame) {
        if (token == ".")
            level->InsertCells(frame, false, 1, false);
        else
            level->SetCellDrawing(token.c_str(), frame);
    }
    return level;
}

inline std::string Picture(const AS_DrawingLevelObj& level)
{
    std::string picture;
    for (int32_t frame = 0; frame < level.GetCellCount(); ++frame) {
        if (!picture.empty())
            picture += ' ';
        const AS_DopeSheetDrawingObj* drawing = level.GetDrawingAt(frame);
        picture += drawing ? drawing->GetName().str() : ".";
    }
    return picture;
}

inline int32_t ContentValue(const AS_DopeSheetDrawingObj* drawing)
{
    const auto* content = drawing ? dynamic_cast<const FxVectorDrawing*>(drawing->GetDrawing()) : nullptr;
    return content ? content->value : -1;
}
