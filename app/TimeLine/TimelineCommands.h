#pragma once

#ifndef Q_MOC_RUN
#include "Window/TimelineControllerRef.h"
#endif

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

class NSValidatedUserInterfaceItem;
class TL_PelmoLayerList;
class TL_Timeline;

struct TimelineAddElementsAnswer {
    int count = 0;
    std::string prefix;
    int kind = 0;
    int frames = 0;
};

// What the timeline's commands need of their window: the timeline, the
// outline's state, the dialogs and the colour panel.
class TimelineCommandHost {
public:
    // Null while no document lives.
    virtual TL_Timeline* timeline() = 0;
    virtual TimelineControllerRef controllerRef() = 0;
    virtual bool inModalMode() = 0;
    // Hands the layer list to the outline again and reloads every view.
    virtual void refresh() = 0;
    virtual void deselectOutline() = 0;
    virtual void synchronizeOutline() = 0;
    // The outline's single selected row: can it open, is it open.
    virtual bool selectedRowExpandable() = 0;
    virtual bool selectedRowExpanded() = 0;
    virtual void collapseExpandSelectedRow() = 0;
    virtual std::optional<TimelineAddElementsAnswer> runAddElementsDialog(const std::string& proposedName) = 0;
    virtual std::optional<std::string> runAnnotationDialog(const std::string& note) = 0;
    // Shows the shared colour panel with the colour, editing the bar
    // colour or the row's background colour.
    virtual void openColorPanel(bool background, uint8_t red, uint8_t green, uint8_t blue) = 0;
    virtual void undo(NSValidatedUserInterfaceItem* sender) = 0;
    virtual bool validateUndo(NSValidatedUserInterfaceItem* item) = 0;

protected:
    ~TimelineCommandHost() = default;
};

// The timeline window's menu commands and their validation. Every command
// checks the condition its validation shows before it runs (a key binding,
// a button or a menu validated before the selection changed reach it all
// the same), and none runs without a timeline.
class TimelineCommands {
public:
    explicit TimelineCommands(TimelineCommandHost& host);

    // Every action with a validation of its own, then those always enabled.
    static const std::vector<std::string>& actions();
    bool respondsToAction(const std::string& action) const;
    // False when the action is unknown; a known action whose condition does
    // not hold does nothing and still answers true.
    bool performAction(const std::string& action, NSValidatedUserInterfaceItem* sender);
    // Disabled while modal; sets titles and check marks.
    bool validateUserInterfaceItem(NSValidatedUserInterfaceItem* item);

    // The colour panel's continuous edits; only with one layer selected.
    void changeColor(bool background, uint8_t red, uint8_t green, uint8_t blue);

private:
    using Perform = std::function<void(NSValidatedUserInterfaceItem*)>;
    // Answers whether the command may run; sets the item's title or state
    // when given one.
    using Update = std::function<bool(NSValidatedUserInterfaceItem*)>;
    struct Command {
        Perform perform;
        Update update;
    };
    void add(const std::string& action, Perform perform, Update update);
    void registerCommands();
    TL_PelmoLayerList* list();
    int countSelected();
    bool oneSelected();

    TimelineCommandHost& m_host;
    std::map<std::string, Command, std::less<>> m_commands;
};
