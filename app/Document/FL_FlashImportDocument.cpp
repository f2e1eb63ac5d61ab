/*
 * Passes the document's animation set to the menu import; a null document answers false.
 */
#include "FL_FlashImportDocument.h"

#include "CCorvaneDocImp.h"
#include "MovieImport/FL_FlashImport.h"

bool FL_FlashImport_ImportFlashMovie(CCorvaneDocImp* document, const UT_String& path, const UT_String& name)
{
    if (!document)
        return false;
    return FL_FlashImport_ImportFromMenu(document->GetAnimationSet(), path, name);
}
