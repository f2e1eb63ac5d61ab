#pragma once

#include "Dates/TB_Date.h"
#include "Images/NSImageRef.h"
#include "String/UT_String.h"

class TB_Node;

// The engine's operations on nodes that the template window's cells use
// (the window never touches the tree itself). Each answers for one node;
// none of them keeps the node.

bool TB_Node_isCatalog(TB_Node* node);
bool TB_Node_isTemplate(TB_Node* node);
UT_String TB_Node_fileName(TB_Node* node);
UT_String TB_Node_diskPath(TB_Node* node);
TB_Date TB_Node_modificationDate(TB_Node* node);
// 0 name, 1 type, 2 version, 3 artist, 4 copyright, 5 date, 6 size text,
// 7 extension.
UT_String TB_Node_columnText(TB_Node* node, int index);
// The node's small icon or its large picture; one reference for the caller.
NSImageRef TB_Node_icon(TB_Node* node, bool small);
// What the user typed, made a name that keeps the node's extension.
UT_String TB_Node_nameKeepingExtension(TB_Node* node, const UT_String& text);
// Checks the name, renames and records the undo; true when renamed.
bool TB_Node_rename(TB_Node* node, const UT_String& name, bool refresh);
