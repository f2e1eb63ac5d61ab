#pragma once

#include <string>

// Strokes in all the vector drawings of the project saved at `folder`, read
// back through the engine's document; -1 when it does not load.
int SavedProjectStrokes(const std::string& folder);
