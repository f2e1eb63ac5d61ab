/*
 * Stands in for the window-side bridge functions. Each call appends its caller pointer and a text
 * such as "refreshColumn 2" to one shared list that the tests inspect. Point lookups answer from a
 * map the tests fill. The property-dialog setters record "<field> <text>", and the cell thumbnail
 * records the node's name and returns no image. Both the list and the map are function statics, so
 * they persist from test to test until something clears them.
 */
#include "TemplateWindowRecorder.h"

#include "Bridges/TB_Bridges.h"
#include "Nodes/TB_CatalogNode.h"
#include "Nodes/TB_Node.h"

std::vector<TemplateWindowCall>& TemplateWindowCalls()
{
    // The list is created on first use and shared by every recorder in the process.
    static std::vector<TemplateWindowCall> calls;
    return calls;
}

void TB_Controller_synchronizeLocal(void* controller, const char* folder)
{
    TemplateWindowCalls().push_back({controller, std::string("synchronizeLocal ") + (folder ? folder : "<none>")});
    // A non-null folder is only recorded. A null folder also records a letGo for each non-null
    // node, ordered by x then y, and then empties the map so later lookups find nothing.
    if (folder)
        return;
    // As the window does when the local root goes: every row lets go of its
    // node while the tree is still there (its name is read to prove it).
    for (const auto& [point, node] : TemplateBrowserPoints())
        if (node)
            TemplateWindowCalls().push_back({controller, "letGo " + node->GetName().str()});
    TemplateBrowserPoints().clear();
}

void TB_Controller_synchronizeGlobal(void* controller, const char* folder)
{
    TemplateWindowCalls().push_back({controller, std::string("synchronizeGlobal ") + (folder ? folder : "<none>")});
}

void TB_Browser_refreshColumn(void* browser, int column)
{
    TemplateWindowCalls().push_back({browser, "refreshColumn " + std::to_string(column)});
}

std::map<std::pair<int, int>, TB_Node*>& TemplateBrowserPoints()
{
    static std::map<std::pair<int, int>, TB_Node*> points;
    return points;
}

TB_Node* TB_Browser_nodeAtPoint(void*, int x, int y)
{
    // Only an exact (x, y) match finds a node; any other point gives nullptr.
    const auto it = TemplateBrowserPoints().find({x, y});
    return it == TemplateBrowserPoints().end() ? nullptr : it->second;
}

TB_Node* TB_Browser_nodeAtDragPoint(void* browser, int x, int y)
{
    TB_Node* node = TB_Browser_nodeAtPoint(browser, x, y);
    // A drag lookup returns only catalog nodes; other nodes and empty points give nullptr.
    return dynamic_cast<TB_CatalogNode*>(node) ? node : nullptr;
}

void TB_Browser_selectNodeNamed(void* browser, const UT_String& fileName, bool edit)
{
    // Recorded, for example, as "selectNodeNamed Walk.zvx edit".
    TemplateWindowCalls().push_back(
        {browser, "selectNodeNamed " + fileName.str() + (edit ? " edit" : " noedit")});
}

// The properties dialog: each field as "<field> <text>".
#include "Bridges/TB_PropertyBridge.h"
#include "Nodes/TB_Node.h"

namespace {

void Record(void* controller, const std::string& what) { TemplateWindowCalls().push_back({controller, what}); }

} // namespace

void TB_PropertyController_setFileName(void* c, const UT_String& text) { Record(c, std::string("name ") + text.c_str()); }
void TB_PropertyController_setFileLocation(void* c, const UT_String& text)
{
    Record(c, std::string("location ") + text.c_str());
}
void TB_PropertyController_setFileType(void* c, const UT_String& text) { Record(c, std::string("type ") + text.c_str()); }
void TB_PropertyController_setFileVersion(void* c, const UT_String& text)
{
    Record(c, std::string("version ") + text.c_str());
}
void TB_PropertyController_setArtistName(void* c, const UT_String& text)
{
    Record(c, std::string("artist ") + text.c_str());
}
void TB_PropertyController_setCopyright(void* c, const UT_String& text)
{
    Record(c, std::string("copyright ") + text.c_str());
}
void TB_PropertyController_setFileSize(void* c, const UT_String& text) { Record(c, std::string("size ") + text.c_str()); }
void TB_PropertyController_setFileModificationDate(void* c, const TB_Date* date)
{
    // Only the year is recorded, so two dates in the same year give the same text.
    Record(c, date ? "date " + std::to_string(date->GetYear()) : std::string("date <none>"));
}
void TB_PropertyController_setCatalogImage(void* c, const UT_String& path)
{
    Record(c, std::string("catalogImage ") + path.c_str());
}
void TB_PropertyController_setThumbnail(void* c, NSImageRef image)
{
    // Only whether an image was passed is recorded, not what it shows.
    Record(c, image ? "thumbnail <image>" : "thumbnail <none>");
}
void TB_PropertyController_deleteAllItems(void* c) { Record(c, "deleteAllItems"); }
void TB_PropertyController_addLevel(void* c, const UT_String& level, const UT_String& frames)
{
    Record(c, std::string("level [") + level.c_str() + "] " + frames.c_str());
}
void TB_PropertyController_reloadData(void* c) { Record(c, "reloadData"); }
NSImageRef TB_Cell_thumbnail(TB_Node* node)
{
    Record(nullptr, std::string("picture of ") + (node ? node->GetName().c_str() : "<none>"));
    return nullptr;
}
