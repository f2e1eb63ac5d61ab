#pragma once

#include "Types/WinRect.h"

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

class DS_DopeSheetViewImpl;
class ExtendedValidatedUIItem;
class NSValidatedUserInterfaceItem;

// What the add-element dialog answers on OK.
struct DopeSheetAddElementsAnswer {
    int numberToAdd = 1;
    std::string prefix;
    int levelType = 0;
    int duration = 10;
};

// What the create-cell dialog answers on OK.
struct DopeSheetCreateCellsAnswer {
    int numberToCreate = 1;
    int mode = 0;
    bool entireRow = false;
    bool named = false;
};

// What the import-and-vectorize dialog answers on OK.
struct DopeSheetVectorizeAnswer {
    int threshold = 0;
    int options = 1;
};

// The side of the exposure-sheet window the commands need: its engine, its
// grid, its drawers and its dialogs. The window controller is the host; the
// commands' tests put a fake behind the same face. A dialog hook answers
// nothing when the user cancels.
class DopeSheetCommandHost {
public:
    // Null while no document lives.
    virtual DS_DopeSheetViewImpl* dopeSheetImpl() = 0;
    virtual bool inModalMode() = 0;

    // The grid.
    virtual int numberOfColumns() = 0;
    // Right and bottom exclusive.
    virtual RECT selection() = 0;
    // x the column, y the row.
    virtual POINT currentCell() = 0;
    // Starts editing the text of the current cell, selecting it.
    virtual void editCurrentCell() = 0;
    virtual void setAllColumnWidths(double width) = 0;

    virtual void sendSelectionToLightTable(NSValidatedUserInterfaceItem* sender) = 0;

    virtual std::optional<DopeSheetAddElementsAnswer> runAddElementsDialog(const std::string& proposedName) = 0;
    virtual std::optional<std::string> runAnnotationDialog(const std::string& annotation) = 0;
    virtual std::optional<DopeSheetCreateCellsAnswer> runCreateCellsDialog(int mode, int numberToCreate,
                                                                            int insertFrame, bool forceUnNamed) = 0;
    virtual std::optional<DopeSheetVectorizeAnswer> runImportVectorizeDialog() = 0;
    // The bitmap files to vectorize; none chosen answers nothing. By default
    // the open panel offers every image type the image import reads.
    virtual std::optional<std::vector<std::string>> chooseImagesToVectorize();

protected:
    ~DopeSheetCommandHost() = default;
};

// The menu, contextual-menu and toolbar commands of the exposure-sheet
// window: each action forwards to the sheet's engine (or to a dialog first),
// and each item is enabled, checked and titled from the engine's answers.
// Actions are selector strings ("onDopeSheetDeleteCell:"). The window's own
// commands (drawers, scenes, element colour, thumbnails) stay with its
// controller, which keeps the views and the timer they act on.
class DopeSheetCommands {
public:
    explicit DopeSheetCommands(DopeSheetCommandHost& host)
        : m_host(host)
    {
    }

    static bool respondsToAction(const std::string& action);
    // Every action these commands answer, in name order.
    static const std::vector<std::string>& actions();
    // False when the action is not one of these commands.
    bool performAction(const std::string& action, NSValidatedUserInterfaceItem* sender);
    // Disabled in modal mode; otherwise the command's update rule decides
    // (and may set the item's state and title); an action without a rule
    // is enabled, one that is not a command here disabled.
    bool validateUserInterfaceItem(NSValidatedUserInterfaceItem* item);

private:
    struct Command;
    static const std::map<std::string, Command, std::less<>>& commandTable();
    static const Command* find(const std::string& action);

    DopeSheetCommandHost& m_host;
};
