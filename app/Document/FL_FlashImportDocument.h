#pragma once

#include "String/UT_String.h"

class CCorvaneDocImp;

// The File menu's Flash import into the open project's current scene, one
// undo step "Import Flash movie". False when nothing was imported (the user
// cancelled, or an alert said why).
bool FL_FlashImport_ImportFlashMovie(CCorvaneDocImp* document, const UT_String& path, const UT_String& name);
