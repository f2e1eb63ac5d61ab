#pragma once
// What a movie holds that the import cannot bring along: codes of flaFeature
// kept once each, in the order they were first met, and shown in one alert
// at the end.

#include "Movie/flaFeature.h"

#include <vector>

using FL_WarningList = std::vector<int>;

// Appends the code unless the list holds it already.
void FL_RecordWarning(FL_WarningList& warnings, int code);
