# File > Export… chosen from the menu with keys on a new project with one
# pencil stroke across the middle of the canvas, with a window manager as on
# a desktop: the image sequence is picked in the panel's format pop-up with
# the mouse and the keyboard, a name is typed and Return saves. Sourced by
# EndToEndUndoAndMenusTests.cpp with:
#   $Q     the program          $OUT  where screenshots and records go
# Records: "panel <title>" of the export panel; the project saved before the
# export is $HOME/Export.zvpd.
# Exit codes: 90 no start window, 91 the program did not quit, 92 a window
# never came, 93 no window manager, 94 a menu never opened, 95 the save never
# showed in the title.

. "$DRIVER"
windowmanager

start
linedproject Export || fail 92
saved "Drawing - Export.zvpd"
BEFORE=$(windows)

# File > Export…: fifth from the bottom (above Export Flash Movie…, Append
# to iMovie Project…, Preferences… and Quit).
filemenu 5 || fail 94
panel "Export" || fail 92
# The format pop-up, 114 pixels above the panel's bottom edge: opened, the
# keyboard's search takes the only entry starting with V.
set -- $(geometry "$PANEL")
xdotool mousemove --window "$PANEL" $(($3 / 2)) $(($4 - 114)) click 1
popup >/dev/null || fail 94
xdotool type V
xdotool key Return
nopopup || fail 94
shot "$PANEL" sequencepanel
focus "$PANEL"
xdotool key alt+n ctrl+a; xdotool type Frames; xdotool key Return
gone "Export" || fail 92
# The export's progress window comes and goes: the pictures are there once
# the program shows again the windows it showed before.
for _f in $(seq 1200); do ls "$HOME"/Frames*.png >/dev/null 2>&1 && break; sleep 0.1; done
back "$BEFORE"
# The first picture kept with the screenshots, to be looked at.
convert "$(ls "$HOME"/Frames*.png | head -1)" "$OUT/sequenceframe.ppm" 2>>"$OUT/trace"
focus "$D"
quit
