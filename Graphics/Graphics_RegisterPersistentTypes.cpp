#include "Graphics_RegisterPersistentTypes.h"

#include "Archive/CPersistentType.h"
#include "Vector/GR_Layer.h"
#include "Vector/GR_VectorDrawingObj.h"

void Graphics_RegisterPersistentTypes()
{
    static const CPersistentType<GR_VectorDrawingObj> vectorDrawing("VectorDrawingObj");
    static const CPersistentType<GR_Layer> layer("Layer");
}
