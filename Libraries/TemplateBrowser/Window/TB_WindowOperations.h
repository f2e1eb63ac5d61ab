#pragma once

#include "Dates/TB_Date.h"
#include "Images/NSImageRef.h"
#include "String/UT_String.h"

#include <cstdint>
#include <optional>

class TB_CatalogNode;
class TB_Frame;
class TB_Node;

// What the template window asks of the library and the edits it makes. The
// window never touches the node tree itself. Each edit checks the node,
// asks the user about a read-only one, runs its node command and records
// the undo into the open project's history under a fixed title ("Rename",
// "Delete", "NewCatalog", the import titles). With no project open there is
// no history to record into: edits change nothing.

TB_Frame* TB_Frame_create(void* controller);
void TB_Frame_delete(TB_Frame* frame);

// Root 0 is the local catalog when there is one, else the global one; root
// 1 the global one when there is one, else the local one; null otherwise.
TB_CatalogNode* TB_TemplateMgr_root(int index);
// 0 to 2.
int TB_TemplateMgr_rootCount();

bool TB_Node_isCatalog(const TB_Node* node);
bool TB_Node_isTemplate(const TB_Node* node);
// A catalog's children, its folder read on the first count.
int32_t TB_Node_childCount(TB_Node* catalog);
// Below the child count.
TB_Node* TB_Node_childAt(TB_Node* catalog, int32_t index);
UT_String TB_Node_fileName(const TB_Node* node);
UT_String TB_Node_diskName(const TB_Node* node);
UT_String TB_Node_path(const TB_Node* node);
UT_String TB_Node_diskPath(const TB_Node* node);
TB_Date TB_Node_modificationDate(const TB_Node* node);
// 0 name, 1 type, 2 a template's version, 3 artist, 4 copyright, 5 date,
// 6 size (a catalog shows the "CATALOG_SIZE_FORMAT" text itself), 7
// extension; none for another index.
std::optional<UT_String> TB_Node_columnText(const TB_Node* node, int index);
// Small: the node's own icon, not retained for the caller. Large: a new
// image the caller releases (BM_NSObjectRelease): a small enough image
// file itself, else a composed 128 x 128 thumbnail.
NSImageRef TB_Node_icon(TB_Node* node, bool small);

// True when a change of the node may go ahead: at once for a writable
// node; after the user's OK for a read-only one (the question of
// `messageKey`); never for a missing one or none. Under a deferred root the
// disk is not looked at and the read-only mark of the last scan decides.
bool TB_Node_confirmChange(TB_Node* node, const char* messageKey);
bool TB_Node_mayRename(TB_Node* node);
// What the user typed made a file name keeping the node's extension.
UT_String TB_Node_nameKeepingExtension(const TB_Node* node, const UT_String& text);
// False, with the user told why, when the name is refused; false with
// nothing said when it is the current name. `refresh` as the rename
// command takes it.
bool TB_Node_rename(TB_Node* node, const UT_String& name, bool refresh);
void TB_Node_delete(TB_Node* node);
// The new catalog's name, or none.
std::optional<UT_String> TB_Node_newCatalog(TB_Node* catalog);
// One undo step per file. A template file that is not valid is shown with
// its text and records nothing.
void TB_Node_importFile(TB_Node* target, const UT_String& filePath);
