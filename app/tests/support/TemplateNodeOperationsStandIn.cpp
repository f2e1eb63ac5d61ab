/*
 * Answers the template browser's node queries straight from the node objects: kind checks, names,
 * paths, dates, column texts, icons and names with their extension kept. Every rename request is
 * recorded in a list that lives for the whole program, which tests read and clear through
 * TemplateRenameCalls.
 */
#include "TemplateNodeOperationsStandIn.h"

#include "TemplateBrowser/TB_NodeQueries.h"

#include "Bridges/TB_Bridges.h"
#include "Images/NSImages.h"
#include "Nodes/TB_CatalogNode.h"
#include "Nodes/TB_ImageFileNode.h"
#include "Nodes/TB_ZarvonixTemplate.h"
#include "Text/ByteSizeText.h"

std::vector<TemplateRenameCall>& TemplateRenameCalls()
{
    // A function-local static, so the calls build up across tests until a test clears them.
    static std::vector<TemplateRenameCall> calls;
    return calls;
}

bool TB_Node_isCatalog(const TB_Node* node) { return dynamic_cast<const TB_CatalogNode*>(node) != nullptr; }

bool TB_Node_isTemplate(const TB_Node* node)
{
    return dynamic_cast<const TB_ZarvonixTemplate*>(node) != nullptr;
}

UT_String TB_Node_fileName(const TB_Node* node) { return node->GetName(); }

UT_String TB_Node_diskPath(const TB_Node* node) { return node->GetDiskPath(); }

TB_Date TB_Node_modificationDate(const TB_Node* node) { return node->GetDate(); }

// Column 2 is empty text for anything but a template, and column 6 shows localized catalog text
// instead of a byte size. Indices outside 0 to 7 yield no value.
std::optional<UT_String> TB_Node_columnText(const TB_Node* node, int index)
{
    switch (index) {
    case 0: return node->GetName();
    case 1: return node->GetTypeText();
    case 2: return TB_Node_isTemplate(node) ? node->GetVersion() : UT_String();
    case 3: return node->GetArtist();
    case 4: return node->GetCopyright();
    case 5: return TB_Bridges_formatDate(UT_String::Localized("DATE_FORMAT"), node->GetDate());
    case 6:
        if (TB_Node_isCatalog(node))
            return UT_String::Localized("CATALOG_SIZE_FORMAT");
        return CString_byteSizeString(node->GetSize(), kCString_StandardByteSizeOptions, true).value_or(UT_String());
    case 7: return node->GetExtension();
    default: return std::nullopt;
    }
}

NSImageRef TB_Node_icon(TB_Node* node, bool small)
{
    // The large icon of an image file up to 1048576 bytes is loaded from the file itself.
    // Otherwise, or when loading fails, the node's own icon is used, retained only for the large
    // size.
    if (!small && dynamic_cast<TB_ImageFileNode*>(node) && node->GetSize() <= 1048576) {
        if (NSImageRef image = NSImageRef_imageWithContentsOfFile(node->GetDiskPath().c_str()))
            return image;
    }
    NSImageRef icon = node->GetIcon();
    if (icon && !small)
        icon->Retain();
    return icon;
}

UT_String TB_Node_nameKeepingExtension(const TB_Node* node, const UT_String& text)
{
    // Text "walk" for a node with extension zvx becomes "walk.zvx", while "walk.ZVX" is returned
    // as it is because case is ignored. Catalogs and empty text pass through unchanged.
    if (text.IsEmpty() || TB_Node_isCatalog(node))
        return text;
    const UT_String extension = TB_Node::ExtensionOf(text);
    if (extension.CompareNoCase(node->GetExtension()) == 0)
        return text;
    return text + "." + node->GetExtension();
}

bool TB_Node_rename(TB_Node* node, const UT_String& name, bool refresh)
{
    // Recorded before any check, so refused renames are recorded too. A refused rename is one with
    // an empty name or the node's current name, and it returns false.
    TemplateRenameCalls().push_back({name.c_str(), refresh});
    if (name.IsEmpty() || name == node->GetName())
        return false;
    return node->Rename(name);
}
