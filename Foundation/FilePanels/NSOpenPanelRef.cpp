/*
 * Thin C-style entry points let the exposure sheet run the platform's shared open panel through
 * FileExchangeEnabler. They then read the chosen names back from the panel.
 */
#include "FilePanels/NSOpenPanelRef.h"

#include "FilePanels/FileExchangeEnabler.h"
#include "Images/NSImages.h"

NSOpenPanelRef NSOpenPanelRef_create()
{
    return NSSavePanel_sharedOpenPanel();
}

void NSOpenPanelRef_release(NSOpenPanelRef panel)
{
    // A null panel, and any retain count other than 2, leave the panel untouched.
    if (panel && NSSavePanel_retainCount(panel) == 2)
        NSSavePanel_release(panel);
}

void NSOpenPanelRef_setAllowsMultipleSelection(NSOpenPanelRef panel, bool flag)
{
    NSSavePanel_setAllowsMultipleSelection(panel, flag);
}

bool NSOpenPanelRef_runForIllustratorFile(NSOpenPanelRef panel)
{
    return FileExchangeEnabler::pathFromOpenPanel(panel, FileExchangeEnabler::kIllustrator, std::nullopt, true)
        .has_value();
}

bool NSOpenPanelRef_runForImageFiles(NSOpenPanelRef panel)
{
    // The types the platform reads get the three PICT extensions added before the panel filters by
    // them.
    std::vector<std::string> types = NSImage_imageFileTypes();
    for (const char* pict : {"pict", "pct", "pic"})
        types.emplace_back(pict);
    const auto chosen = FileExchangeEnabler::pathArrayFromOpenPanel(panel, FileExchangeEnabler::kImage, types, true);
    // A cancelled panel gives none and an empty selection counts as no choice, so both give false.
    return chosen && !chosen->empty();
}

std::size_t NSOpenPanelRef_fileCount(NSOpenPanelRef panel)
{
    // The names are those of the panel's last run; a null panel has none.
    return panel ? NSSavePanel_filenames(panel).size() : 0;
}

const char* NSOpenPanelRef_fileName(NSOpenPanelRef panel, std::size_t index)
{
    if (!panel)
        return nullptr;
    const std::vector<std::string>& names = NSSavePanel_filenames(panel);
    // The pointer points into the panel's own list, so it lasts only as long as that list is
    // unchanged.
    return index < names.size() ? names[index].c_str() : nullptr;
}
