#pragma once

#include "ColorCommands/CUI_BaseCommand.h"
#include "Commands/UT_StreamCommand.h"
#include "String/UT_String.h"

// The undoable edits of whole palettes and of their flavours.

// Puts a removed palette back at its place in the list, from a snapshot.
class CUI_AddPaletteCommand : public CUI_BaseCommand, public UT_StreamCommand {
public:
    CUI_AddPaletteCommand(CM_PaletteList* paletteList, int64_t paletteId, CUI_ColorViewImp* view, int32_t sceneId);
    std::unique_ptr<UT_Command> Execute() override;
    void ActivateContext() override { ActivateCommandContext(); }

private:
    int32_t m_index;
};

// Removes the palette, or only its current flavour.
class CUI_RemovePaletteCommand : public CUI_BaseCommand, public UT_Command {
public:
    CUI_RemovePaletteCommand(CM_PaletteList* paletteList, int64_t paletteId, CUI_ColorViewImp* view, int32_t sceneId,
                             int32_t flavourOnly);
    std::unique_ptr<UT_Command> Execute() override;
    void ActivateContext() override { ActivateCommandContext(); }

private:
    int32_t m_flavourOnly;
};

// Replaces the palette in the list by the whole palette of its snapshot.
class CUI_ClonePaletteCommand : public CUI_BaseCommand, public UT_StreamCommand {
public:
    CUI_ClonePaletteCommand(CM_PaletteList* paletteList, int64_t paletteId, CUI_ColorViewImp* view, int32_t sceneId);
    std::unique_ptr<UT_Command> Execute() override;
    void ActivateContext() override { ActivateCommandContext(); }

private:
    int32_t m_index;
};

class CUI_RenamePaletteCommand : public CUI_BaseCommand, public UT_Command {
public:
    CUI_RenamePaletteCommand(CM_PaletteList* paletteList, int64_t paletteId, CUI_ColorViewImp* view, int32_t sceneId);
    std::unique_ptr<UT_Command> Execute() override;
    void ActivateContext() override { ActivateCommandContext(); }

private:
    UT_String m_name;
};

// Gives a flavour its former name (and makes it current again).
class CUI_RenameFlavourCommand : public CUI_BaseCommand, public UT_Command {
public:
    CUI_RenameFlavourCommand(CM_PaletteList* paletteList, int64_t paletteId, CUI_ColorViewImp* view, int32_t sceneId);
    std::unique_ptr<UT_Command> Execute() override;
    void ActivateContext() override { ActivateCommandContext(); }

private:
    UT_String m_name;
    uint32_t m_flavourIndex = 0;
};

// Switches the palette back to the flavour that was current.
class CUI_TypeChangePaletteCommand : public CUI_BaseCommand, public UT_Command {
public:
    CUI_TypeChangePaletteCommand(CM_PaletteList* paletteList, int64_t paletteId, CUI_ColorViewImp* view,
                                 int32_t sceneId);
    std::unique_ptr<UT_Command> Execute() override;
    void ActivateContext() override { ActivateCommandContext(); }

private:
    uint32_t m_flavourIndex = 0;
};

// Restores the current values of every colour of a palette (after offsetting
// or blending a flavour), pairing the colours by position.
class CUI_TintPaletteCommand : public CUI_BaseCommand, public UT_StreamCommand {
public:
    CUI_TintPaletteCommand(CM_PaletteList* paletteList, int64_t paletteId, CUI_ColorViewImp* view, int32_t sceneId,
                           const CM_Palette& palette);
    std::unique_ptr<UT_Command> Execute() override;
    void ActivateContext() override { ActivateCommandContext(); }
};
