#pragma once

#include "Dates/TB_Date.h"
#include "Images/NSImageRef.h"
#include "String/UT_String.h"

#include <optional>

class TB_Node;

// The engine's operations on nodes that the template window's cells use
// (the window never touches the tree itself), declared as the engine's
// window operations declare them.

bool TB_Node_isCatalog(const TB_Node* node);
bool TB_Node_isTemplate(const TB_Node* node);
UT_String TB_Node_fileName(const TB_Node* node);
UT_String TB_Node_diskPath(const TB_Node* node);
TB_Date TB_Node_modificationDate(const TB_Node* node);
// 0 name, 1 type, 2 a template's version, 3 artist, 4 copyright, 5 date,
// 6 size text, 7 extension; none for another index.
std::optional<UT_String> TB_Node_columnText(const TB_Node* node, int index);
// Small: the node's own icon, not retained for the caller. Large: a new
// image the caller releases.
NSImageRef TB_Node_icon(TB_Node* node, bool small);
// What the user typed, made a name that keeps the node's extension.
UT_String TB_Node_nameKeepingExtension(const TB_Node* node, const UT_String& text);
// Checks the name, renames and records the undo; true when renamed.
bool TB_Node_rename(TB_Node* node, const UT_String& name, bool refresh);
