/*
 * Looks each text up with NSBundle_localizedString, naming the "Export" or "iMovieProject" table,
 * or passing no table for the application's default one.
 */
#include "Export/ExportTexts.h"

#include "Bundle/NSBundleRef.h"

std::string Export_text(std::string_view key) { return NSBundle_localizedString(key, "Export"); }

std::string Export_iMovieText(std::string_view key) { return NSBundle_localizedString(key, "iMovieProject"); }

std::string Export_mainText(std::string_view key) { return NSBundle_localizedString(key); }
