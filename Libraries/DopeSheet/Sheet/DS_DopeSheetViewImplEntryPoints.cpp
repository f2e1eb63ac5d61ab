#include "Sheet/DS_DopeSheetViewImplEntryPoints.h"

#include "Sheet/DS_DopeSheetViewImpl.h"

// Thumbnails
void DS_DopeSheetViewImpl_onIdle(DS_DopeSheetViewImpl* impl)
{
    if (impl)
        impl->OnIdle();
}

void DS_DopeSheetViewImpl_toggleThumbnails(DS_DopeSheetViewImpl* impl)
{
    if (impl)
        impl->ToggleThumbnails();
}

void DS_DopeSheetViewImpl_updateAllThumbnails(DS_DopeSheetViewImpl* impl)
{
    if (impl)
        impl->UpdateAllThumbnails();
}

uint8_t DS_DopeSheetViewImpl_isShowingThumbnails(DS_DopeSheetViewImpl* impl)
{
    return impl && impl->IsShowingThumbnails() ? 1 : 0;
}
