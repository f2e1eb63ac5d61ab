#include "Movie/flaMovie.h"

bool flaMovie::Read(const char* path, bool acceptClipping, bool dropBitmapFills)
{
    (void)path;
    (void)acceptClipping;
    (void)dropBitmapFills;
    m_readResult = flaReadResult::Unusable;
    return false;
}

bool flaMovie::ReadBuffer(const uint8_t* data, size_t size, bool acceptClipping, bool dropBitmapFills)
{
    (void)data;
    (void)size;
    (void)acceptClipping;
    (void)dropBitmapFills;
    m_readResult = flaReadResult::Unusable;
    return false;
}

void flaMovie::ReadTags(bool acceptClipping, bool dropBitmapFills)
{
    (void)acceptClipping;
    (void)dropBitmapFills;
}
