#pragma once

// The export the dialog runs once the user confirmed a target: the
// exporter writes (a file already there stays as it was unless a whole new
// one takes its place), an empty output counts as a failure, and a failure
// is reported with one alert. A stop by the user (-1) shows none.

#include "Export/Exporter.h"

int32_t ExportRun_write(Exporter* exporter, const std::string& path, ExportReport* report);
// The failure alert.
void ExportRun_showFailure();
