#pragma once

#include "FilePanels/NSSavePanelRef.h"

class QFileDialog;

// The dialog a running panel shows (for tests driving it); none between runs.
QFileDialog* QtFilePanels_dialog(NSSavePanelRef panel);
