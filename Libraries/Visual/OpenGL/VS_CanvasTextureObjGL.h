#pragma once

#include "Canvas/VS_CanvasArrays.h"

#include <cstdint>

// An OpenGL texture name made between BeginTexture and EndTexture of an
// OpenGL canvas; deleted with this object, in the context current then.
class VS_CanvasTextureObjGL : public VS_CanvasTextureObj
{
public:
    explicit VS_CanvasTextureObjGL(uint32_t name) : m_name(name) {}
    VS_CanvasTextureObjGL(const VS_CanvasTextureObjGL&) = delete;
    VS_CanvasTextureObjGL& operator=(const VS_CanvasTextureObjGL&) = delete;
    ~VS_CanvasTextureObjGL() override;

    void Bind() const;
    uint32_t GetName() const { return m_name; }

private:
    uint32_t m_name = 0;
};
