#pragma once

#include <cstdint>
#include <filesystem>
#include <random>
#include <string>

#include "Bitmap/BM_PixelMap.h"

// Random pixels for round trips.
void FillRandom(BM_Bitmap& map, std::uint32_t seed);

// True when both maps have the same size and the same pixel bytes (padding ignored).
bool SamePixels(const BM_Bitmap& a, const BM_Bitmap& b);

// A fresh private folder for files of one test.
std::filesystem::path MakeTestFolder();
