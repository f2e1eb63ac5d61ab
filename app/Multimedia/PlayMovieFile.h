#pragma once

#include <optional>
#include <string>

class QTPlaybackController;

// Plays a written movie file in the movie player: the player gets the file,
// the open project's frame rate and camera size (when a project is open),
// the given options and report (none: no report), and opens floating, not
// modal; the call returns at once.
void CorvaneCommandHandling_playMovieFile(QTPlaybackController* player, const std::string& path, bool autoplay,
                                          bool playsEveryFrame, const std::optional<std::string>& report,
                                          bool sizeToFit, bool swf);
