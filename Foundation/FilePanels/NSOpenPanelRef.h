#pragma once

#include "FilePanels/NSSavePanelRef.h"

#include <cstddef>

// The open panel as the exposure sheet drives it.
using NSOpenPanelRef = NSSavePanelRef;

// A reference to the platform's shared open panel.
NSOpenPanelRef NSOpenPanelRef_create();
// Gives the reference back: released only when the platform's hold and the
// caller's are the only ones left.
void NSOpenPanelRef_release(NSOpenPanelRef panel);
void NSOpenPanelRef_setAllowsMultipleSelection(NSOpenPanelRef panel, bool flag);
// One Illustrator file, looking inside packages; true when one was chosen.
bool NSOpenPanelRef_runForIllustratorFile(NSOpenPanelRef panel);
// Several image files of the types the platform reads and of the PICT
// types, looking inside packages; true when files were chosen.
bool NSOpenPanelRef_runForImageFiles(NSOpenPanelRef panel);
std::size_t NSOpenPanelRef_fileCount(NSOpenPanelRef panel);
// The chosen file at the index (UTF-8), valid until the panel runs again;
// null past the end.
const char* NSOpenPanelRef_fileName(NSOpenPanelRef panel, std::size_t index);
