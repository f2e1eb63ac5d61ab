#pragma once

#include "ColorCommands/CUI_BaseCommand.h"
#include "Commands/UT_StreamCommand.h"
#include "String/UT_String.h"

// The undoable edits of one colour in a palette. Each Execute applies the
// state the command holds and returns the command that goes back.

// Puts a removed colour back at its place, from a snapshot of the colour.
class CUI_AddColorCommand : public CUI_ColorCommand, public UT_StreamCommand {
public:
    CUI_AddColorCommand(CM_PaletteList* paletteList, int64_t paletteId, CUI_ColorViewImp* view, int32_t sceneId,
                        const CM_Color& color);
    std::unique_ptr<UT_Command> Execute() override;
    void ActivateContext() override { ActivateCommandContext(); }
    int32_t GetIndex() const { return m_index; }

private:
    int32_t m_index;
};

class CUI_RemoveColorCommand : public CUI_ColorCommand, public UT_StreamCommand {
public:
    CUI_RemoveColorCommand(CM_PaletteList* paletteList, int64_t paletteId, CUI_ColorViewImp* view, int32_t sceneId,
                           int64_t colorId);
    std::unique_ptr<UT_Command> Execute() override;
    void ActivateContext() override { ActivateCommandContext(); }
};

// Restores the current flavour's markers, type and name of a colour.
class CUI_EditColorCommand : public CUI_ColorCommand, public UT_StreamCommand {
public:
    CUI_EditColorCommand(CM_PaletteList* paletteList, int64_t paletteId, CUI_ColorViewImp* view, int32_t sceneId,
                         const CM_Color& color);
    std::unique_ptr<UT_Command> Execute() override;
    void ActivateContext() override { ActivateCommandContext(); }
};

class CUI_RenameColorCommand : public CUI_ColorCommand, public UT_Command {
public:
    // Captures the colour's current name.
    CUI_RenameColorCommand(CM_PaletteList* paletteList, int64_t paletteId, CUI_ColorViewImp* view, int32_t sceneId,
                           int64_t colorId);
    std::unique_ptr<UT_Command> Execute() override;
    void ActivateContext() override { ActivateCommandContext(); }
    const UT_String& GetName() const { return m_name; }

private:
    UT_String m_name;
};

class CUI_DragColorCommand : public CUI_BaseCommand, public UT_Command {
public:
    CUI_DragColorCommand(CM_PaletteList* paletteList, int64_t paletteId, CUI_ColorViewImp* view, int32_t sceneId,
                         int32_t toIndex, int32_t fromIndex);
    std::unique_ptr<UT_Command> Execute() override;
    void ActivateContext() override { ActivateCommandContext(); }

private:
    int32_t m_toIndex;
    int32_t m_fromIndex;
};
