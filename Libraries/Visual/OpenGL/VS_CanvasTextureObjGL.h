#pragma once

#include "Canvas/VS_CanvasArrays.h"

#include <cstdint>

// One OpenGL texture name held by a display list; the name is deleted with
// the object, so the context that made it must be current then.
class VS_CanvasTextureObjGL : public VS_CanvasTextureObj
{
public:
    explicit VS_CanvasTextureObjGL(uint32_t name) : m_name(name) {}
    ~VS_CanvasTextureObjGL() override;
    VS_CanvasTextureObjGL(const VS_CanvasTextureObjGL&) = delete;
    VS_CanvasTextureObjGL& operator=(const VS_CanvasTextureObjGL&) = delete;

    void Bind() const;
    uint32_t GetName() const { return m_name; }

private:
    uint32_t m_name;
};
