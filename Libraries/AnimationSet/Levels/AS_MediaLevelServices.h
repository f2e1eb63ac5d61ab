#pragma once

// Gives scenes what they ask of sound and media-link levels: media-link
// levels take the project's media manager, and both follow the project's
// frame rate (the media of each run with them). The other kinds' parts of
// the scene services stay as they are.
void AS_InstallMediaLevelServices();
