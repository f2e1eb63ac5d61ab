#pragma once

// Gives scenes what they ask of drawing levels: new projects get their first
// vector level, and drawing levels take the project's palette list. The
// other kinds' parts of the scene services stay as they are.
void AS_InstallDrawingLevelServices();
