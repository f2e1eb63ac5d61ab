# File > Export QuickTime Movie… chosen from the menu with keys on a new
# project with one pencil stroke, with a window manager as on a desktop:
# the save panel is confirmed with a typed name, then the movie settings are
# cancelled (nothing is written) and, when $EXPORT is "yes", the export is
# run again and confirmed, and the movie opens in the player. Sourced by
# EndToEndUndoAndMenusTests.cpp with:
#   $Q     the program          $OUT  where screenshots and records go
#   $EXPORT "yes" for the confirmed export
# Records: "panel <title>", "settings <title>", "cancelled <yes|no>" whether
# a movie was there after the cancel, "player <title>" of the window that
# showed the written movie, and copies of the user defaults after each
# export as $OUT/<step>.plist.
# Exit codes: 90 no start window, 91 the program did not quit, 92 a window
# never came, 93 no window manager, 94 a menu never opened, 95 the save never
# showed in the title.

. "$DRIVER"
windowmanager

DEFAULTS="$XDG_CONFIG_HOME/Quenlo/Quenlo.plist"

# export: File > Export QuickTime Movie… with the keys of an open menu: the
# item is sixth from the bottom (above the three other exports, Preferences…
# and Quit), and Up from no selection starts at the bottom.
export_movie() { filemenu 6 || fail 94; }

start
linedproject Export || fail 92

# The panel confirmed with a typed name, the settings cancelled by Escape.
export_movie
panel "Save As" || fail 92
shot "$PANEL" panel
xdotool key ctrl+a; xdotool type Cancelled; xdotool key Return
S=$(window "QuickTime Movie Settings") || fail 92
settle "$S"
focus "$S"
record settings "$(xdotool getwindowname "$S")"
shot "$S" settings
xdotool key Escape
gone "QuickTime Movie Settings" || fail 92
answered
[ -e "$HOME/Cancelled.mov" ] && record cancelled yes || record cancelled no
cp "$DEFAULTS" "$OUT/cancelled.plist" 2>/dev/null

if [ "$EXPORT" = yes ]; then
  exportmovie Written || fail 92
  record player "$(xdotool getwindowname "$PW")"
  shot "$PW" player
  cp "$DEFAULTS" "$OUT/written.plist" 2>/dev/null
  focus "$PW"
  xdotool key alt+F4
  gone "Playback" || fail 92
fi
# Saved, so that quitting asks nothing.
focus "$D"
saved "Drawing - Export.zvpd"
quit
