#pragma once

// Gives scenes what they ask of camera levels: a new scene gets its camera,
// and cameras take the project's camera size. The other kinds' parts of the
// scene services stay as they are.
void AS_InstallCameraLevelServices();
