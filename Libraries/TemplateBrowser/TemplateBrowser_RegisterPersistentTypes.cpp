/*
 * Registers each stored node class under its class-name string, with one function-local static
 * CPersistentType per class. Those statics are constructed on the first call only, so calling this
 * again registers nothing twice.
 */
#include "TemplateBrowser_RegisterPersistentTypes.h"

#include "Archive/CPersistentType.h"
#include "Nodes/TB_CatalogAliasNode.h"
#include "Nodes/TB_CatalogNode.h"
#include "Nodes/TB_ImageFileNode.h"
#include "Nodes/TB_MovieFileNode.h"
#include "Nodes/TB_SoundFileNode.h"
#include "Nodes/TB_ZarvonixTemplate.h"

void TemplateBrowser_RegisterPersistentTypes()
{
    static const CPersistentType<TB_CatalogNode> catalog("TB_CatalogNode");
    static const CPersistentType<TB_MovieFileNode> movie("TB_MovieFileNode");
    static const CPersistentType<TB_SoundFileNode> sound("TB_SoundFileNode");
    static const CPersistentType<TB_ZarvonixTemplate> zvx("TB_ZarvonixTemplate");
    static const CPersistentType<TB_ImageFileNode> image("TB_ImageFileNode");
    static const CPersistentType<TB_CatalogAliasNode> alias("TB_CatalogAliasNode");
}
