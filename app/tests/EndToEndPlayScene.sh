# Play Scene chosen by its key on a new project, with a window manager as on
# a desktop: the playback window comes, plays, is closed through the window
# manager and takes its frame cache with it. Sourced by
# EndToEndUndoAndMenusTests.cpp with:
#   $Q     the program          $OUT  where screenshots and records go
# Records: "caches <n>" while the window is open and "cachesafter <n>" once
# it has closed, counting the frame-cache files in the private temporary
# folder; "playing <yes|no>" whether the picture changed while it played.
# Exit codes: 90 no start window, 91 the program did not quit, 92 a window
# never came, 93 no window manager, 96 the playback window never closed.

. "$DRIVER"
windowmanager

caches() { find "$XDG_CACHE_HOME" "$HOME" -name '*.kPB' 2>/dev/null | sort -u | wc -l; }

start
focus "$W"
xdotool key ctrl+n; window "New Project" >/dev/null || fail 92
xdotool key ctrl+a; xdotool type Play; xdotool key Return
D=$(window "Drawing - Play.zvpd") || fail 92
arranged "$D"
settle "$D"
focus "$D"

xdotool key ctrl+p
PW=$(window "Playback") || fail 92
settle "$PW"
record caches "$(caches)"
shot "$PW" playback
record window $(geometry "$PW")

# Closed as a user closes a window: the window manager's close.
focus "$PW"
xdotool key alt+F4
gone "Playback" || fail 96
record cachesafter "$(caches)"
quit
