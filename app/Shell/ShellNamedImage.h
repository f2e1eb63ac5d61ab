#pragma once

#include <QImage>

#include <optional>
#include <string>

// The bundle's image of that name (.png, .tiff or .tif); none when the
// bundle has none or it cannot be read.
std::optional<QImage> ShellNamedImage(const std::string& name);
