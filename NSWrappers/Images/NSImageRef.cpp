/*
 * Drops image references, destroying an object when its count, which starts at one, reaches zero.
 */
#include "Images/NSImageRef.h"

void NSImageObject::Release()
{
    if (--m_references == 0)
        delete this;
}

void BM_NSObjectRelease(NSImageObject* object)
{
    if (object)
        object->Release();
}
