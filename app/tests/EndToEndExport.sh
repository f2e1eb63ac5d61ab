# File > Export… chosen from the menu with keys on a new project with one
# pencil stroke, with a window manager as on a desktop: the QuickTime movie
# is picked in the panel's format pop-up with the mouse and the keyboard, a
# name is typed and Return saves. Sourced by EndToEndUndoAndMenusTests.cpp
# with:
#   $Q     the program          $OUT  where screenshots and records go
# Records: "panel <title>" of the export panel, "format <title>" of the
# pop-up's choice as the stored defaults say after the export.
# Exit codes: 90 no start window, 91 the program did not quit, 92 a window
# never came, 93 no window manager, 94 a menu never opened, 95 the save never
# showed in the title.

. "$DRIVER"
windowmanager

DEFAULTS="$XDG_CONFIG_HOME/Quenlo/Quenlo.plist"

start
linedproject Export || fail 92
BEFORE=$(windows)

# File > Export…: fifth from the bottom (above Export Flash Movie…, Append
# to iMovie Project…, Preferences… and Quit).
filemenu 5 || fail 94
panel "Export" || fail 92
# The format pop-up is the first row of the accessory, 114 pixels above
# the panel's bottom edge: opened, the keyboard's search takes the movie.
set -- $(geometry "$PANEL")
xdotool mousemove --window "$PANEL" $(($3 / 2)) $(($4 - 114)) click 1
popup >/dev/null || fail 94
xdotool type Q
xdotool key Return
nopopup || fail 94
shot "$PANEL" exportpanel
# The name field, 182 pixels above the bottom edge.
xdotool mousemove --window "$PANEL" $(($3 / 2)) $(($4 - 182)) click 1
answered
xdotool key ctrl+a; xdotool type Walk; xdotool key Return
gone "Export" || fail 92
# The export's progress window comes and goes: the movie is there once it
# has gone.
written Walk.mov
back "$BEFORE"
cp "$DEFAULTS" "$OUT/exported.plist" 2>/dev/null
focus "$D"
saved "Drawing - Export.zvpd"
quit
