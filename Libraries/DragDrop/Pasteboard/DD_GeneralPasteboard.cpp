/*
 * Keeps one installed pasteboard pointer and falls back to a pasteboard in memory, created at its
 * first use, whenever none is installed.
 */
#include "Pasteboard/DD_GeneralPasteboard.h"

#include "Pasteboard/DD_MemoryPasteboard.h"

namespace {

DD_MemoryPasteboard& DD_GeneralPasteboardInMemory()
{
    // Lives for the rest of the program, so a returned reference stays valid.
    static DD_MemoryPasteboard pasteboard;
    return pasteboard;
}

DD_Pasteboard* g_installedGeneralPasteboard = nullptr;

} // namespace

DD_Pasteboard& DD_GetGeneralPasteboard()
{
    return g_installedGeneralPasteboard ? *g_installedGeneralPasteboard : DD_GeneralPasteboardInMemory();
}

DD_Pasteboard* DD_SetGeneralPasteboard(DD_Pasteboard* pasteboard)
{
    DD_Pasteboard* previous = g_installedGeneralPasteboard;
    g_installedGeneralPasteboard = pasteboard;
    return previous;
}
