#pragma once

#include <functional>

class CAnimationSetObj;
class CM_PaletteList;
class UT_UndoRedoManager;

// What colour recovery needs of the open document, installed by the document
// model (which lives above this library), as the shell hooks are.
struct CM_DocumentHooks {
    // The document's palette list.
    std::function<CM_PaletteList*(CAnimationSetObj*)> paletteList;
    // The document's command history.
    std::function<UT_UndoRedoManager*(CAnimationSetObj*)> commandHistory;
};

// Replaces the installed hooks and returns the previous ones.
CM_DocumentHooks CM_InstallDocumentHooks(CM_DocumentHooks hooks);
const CM_DocumentHooks& CM_GetDocumentHooks();
