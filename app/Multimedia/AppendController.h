#pragma once

#include "Multimedia/ExportController.h"

// The export dialog on an open panel: the user picks an existing project.
class AppendController : public ExportController {
public:
    NSSavePanelRef savePanel() override;
    std::optional<std::string> runSelf() override;
    // Only a different title makes a new appender; the panel then lists
    // its files again.
    void setExportFormatVariant(QComboBox* sender) override;
};
