#include "Shell/Toolbars/ToolbarModeSwitchControl.h"

#include "Shell/ShellNamedImage.h"

#include "ModeSwitchCell.h"
#include "PropertyList/PlistValue.h"

#include <cstdlib>

std::unique_ptr<ModeSwitchCell> ModeSwitchCell_withDictionary(const PlistValue* dictionary)
{
    auto cell = std::make_unique<ModeSwitchCell>();
    if (!dictionary || !dictionary->AsDictionary())
        return cell;
    if (const PlistValue* image = dictionary->Find("image"); image && image->AsString()) {
        if (const auto found = ShellNamedImage(*image->AsString()))
            cell->setImage(*found);
    }
    if (const PlistValue* action = dictionary->Find("action"); action && action->AsString())
        cell->setAction(*action->AsString());
    return cell;
}

bool ToolbarModeSwitchControl::initWithDictionary(const PlistValue* dictionary)
{
    if (!dictionary || !dictionary->AsDictionary())
        return true;
    if (const PlistValue* cells = dictionary->Find("cells"); cells && cells->AsArray()) {
        for (const PlistValue& description : *cells->AsArray()) {
            if (auto cell = ModeSwitchCell_withDictionary(&description))
                addCell(std::move(cell));
        }
        sizeToFit();
        setEnabled(true);
    }
    if (const PlistValue* tag = dictionary->Find("tag")) {
        if (const auto number = tag->Number())
            setTag(static_cast<int>(*number));
        else if (const std::string* text = tag->AsString())
            setTag(static_cast<int>(std::strtol(text->c_str(), nullptr, 10)));
    }
    return true;
}

void ToolbarModeSwitchControl::validate()
{
    // A cell learns its control when the control draws it, and a toolbar
    // validates the items of a window as soon as it shows, before its first
    // paint: the verdicts of cells that know no control would be lost, and
    // the control's own action (it has none) would leave it disabled, so
    // that a first click on it only made its window active.
    for (const auto& cell : cells())
        cell->setControlView(this);
    ModeSwitchControl::validate();
}
