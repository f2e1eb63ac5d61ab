#include "OpenGL/VS_FrameworkGL.h"

VS_FrameworkGL& VS_FrameworkGL::Instance()
{
    static VS_FrameworkGL framework;
    return framework;
}
