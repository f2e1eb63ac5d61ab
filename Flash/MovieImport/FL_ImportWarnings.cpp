/*
 * A linear search over the list keeps each code once, in the order first met.
 */
#include "MovieImport/FL_ImportWarnings.h"

#include <algorithm>

void FL_RecordWarning(FL_WarningList& warnings, int code)
{
    if (std::find(warnings.begin(), warnings.end(), code) == warnings.end())
        warnings.push_back(code);
}
