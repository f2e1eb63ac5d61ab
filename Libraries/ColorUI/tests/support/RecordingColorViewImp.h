/*
 * Logs each notification the colour commands send as a string in calls. It answers the rename
 * dialog's checks from the palette list and the palette's flavours, and logs each question in
 * asked.
 */
#pragma once

// The palette editor's engine object as the colour controls see it, until
// the palette editor itself is built: it records what the commands tell it
// and answers the rename dialog's name checks from the palette list.

#include "Color/CM_Palette.h"
#include "Color/CM_PaletteList.h"
#include "ColorCommands/CUI_ColorViewImp.h"

#include <cstring>
#include <string>
#include <vector>

class RecordingColorViewImp : public CUI_ColorViewImp {
public:
    CM_PaletteList* list = nullptr;
    CM_Palette* palette = nullptr;
    std::vector<std::string> calls;
    // Mutable because the const name checks log into it.
    mutable std::vector<std::string> asked;

    void RemoveColor(int64_t, int64_t) override { calls.push_back("remove"); }
    void OnColorAdded(int64_t, int64_t) override { calls.push_back("added"); }
    void OnColorEdited(int64_t, int64_t) override { calls.push_back("edited"); }
    void OnColorRenamed(int64_t, int64_t) override { calls.push_back("renamed"); }
    void OnColorMoved(int index, int64_t) override { calls.push_back("moved " + std::to_string(index)); }
    void OnPaletteReplaced(int64_t, int phase) override { calls.push_back("replaced " + std::to_string(phase)); }
    void OnPaletteRenamed(int64_t) override { calls.push_back("palette renamed"); }
    void OnFlavourSelected(int64_t) override { calls.push_back("flavour"); }
    void OnPaletteTinted(int64_t) override { calls.push_back("tinted"); }
    // Uses an exact, case-sensitive match; with no list, every name counts as free.
    bool PaletteNameExists(const char* name) const override
    {
        asked.push_back(std::string("palette ") + name);
        for (size_t i = 0; list && i < list->GetPaletteCount(); ++i)
            if (std::strcmp(list->GetPalette(i)->GetName().c_str(), name) == 0)
                return true;
        return false;
    }
    // With no palette, no flavour name counts as taken.
    bool FlavourNameExists(const char* name) const override
    {
        asked.push_back(std::string("flavour ") + name);
        if (!palette)
            return false;
        for (const auto& flavour : palette->GetFlavours())
            if (std::strcmp(flavour.name.c_str(), name) == 0)
                return true;
        return false;
    }
};
