#pragma once

#include "Dates/TB_Date.h"
#include "Images/NSImageRef.h"
#include "String/UT_String.h"

class DD_DragLevelDescriptor;
class TB_Node;

// The properties dialog of the template window, as the engine fills it.
// The dialog only shows values: the fill reads the node and hands each value
// over through one plain function per field, which the window answers.

// Fills the dialog from the node (none empties it); `location` is the
// browser path, shown as it is.
void TB_PropertyController_fill(void* controller, TB_Node* node, const UT_String& location);

// One row of the levels table: the level's title indented by its depth
// (kept within 1 and `levelCount`) and its frame count, the lengths of all
// its frame runs added in 64 bits.
UT_String TB_PropertyBridge_levelTitle(const DD_DragLevelDescriptor& descriptor, int32_t levelCount);
int64_t TB_PropertyBridge_frameCount(const DD_DragLevelDescriptor& descriptor);

// Answered by the window.
void TB_PropertyController_setFileName(void* controller, const UT_String& text);
void TB_PropertyController_setFileLocation(void* controller, const UT_String& text);
void TB_PropertyController_setFileType(void* controller, const UT_String& text);
void TB_PropertyController_setFileVersion(void* controller, const UT_String& text);
void TB_PropertyController_setArtistName(void* controller, const UT_String& text);
void TB_PropertyController_setCopyright(void* controller, const UT_String& text);
void TB_PropertyController_setFileSize(void* controller, const UT_String& text);
// None empties the field.
void TB_PropertyController_setFileModificationDate(void* controller, const TB_Date* date);
void TB_PropertyController_setCatalogImage(void* controller, const UT_String& path);
// None empties the picture; the dialog takes its own reference.
void TB_PropertyController_setThumbnail(void* controller, NSImageRef image);
void TB_PropertyController_deleteAllItems(void* controller);
void TB_PropertyController_addLevel(void* controller, const UT_String& level, const UT_String& frames);
void TB_PropertyController_reloadData(void* controller);
// The node's large picture (128 x 128 at most), one reference for the
// caller; none when there is no picture.
NSImageRef TB_Cell_thumbnail(TB_Node* node);
