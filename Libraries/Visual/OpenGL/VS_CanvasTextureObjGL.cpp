/*
 * Binds the wrapped texture name as the current context's 2D texture and deletes it on
 * destruction.
 */
#include "OpenGL/VS_CanvasTextureObjGL.h"

#include <GL/gl.h>

VS_CanvasTextureObjGL::~VS_CanvasTextureObjGL()
{
    if (m_name != 0) {
        const GLuint name = m_name;
        glDeleteTextures(1, &name);
    }
}

void VS_CanvasTextureObjGL::Bind() const { glBindTexture(GL_TEXTURE_2D, m_name); }
