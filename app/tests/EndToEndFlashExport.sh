# File > Export Flash Movie… chosen from the menu with keys on a new project
# with one pencil stroke, with a window manager as on a desktop: the panel's
# Options… button opens the JPEG quality, 90 is typed and confirmed, a name
# is typed in the panel and Return saves. Sourced by
# EndToEndUndoAndMenusTests.cpp with:
#   $Q     the program          $OUT  where screenshots and records go
# Records: "panel <title>" of the save panel, "options <title>" of the
# quality dialog; the user defaults after the export as $OUT/exported.plist
# and the project saved after it as $OUT/project.zvpd.
# Exit codes: 90 no start window, 91 the program did not quit, 92 a window
# never came, 93 no window manager, 94 a menu never opened, 95 the save never
# showed in the title.

. "$DRIVER"
windowmanager

DEFAULTS="$XDG_CONFIG_HOME/Quenlo/Quenlo.plist"

start
linedproject Export || fail 92
# Saved first, so that the movie is made of what the saved project holds.
saved "Drawing - Export.zvpd"
BEFORE=$(windows)

# File > Export Flash Movie…: fourth from the bottom (above Append to
# iMovie Project…, Preferences… and Quit).
filemenu 4 || fail 94
panel "${PANEL_TITLE:-Save As}" || fail 92
shot "$PANEL" flashpanel
# Options…, below the player check box, 61 pixels above the bottom edge.
set -- $(geometry "$PANEL")
xdotool mousemove --window "$PANEL" 192 $(($4 - 61)) click 1
O=$(window "Flash Export Options") || fail 92
settle "$O"
focus "$O"
record options "$(xdotool getwindowname "$O")"
shot "$O" flashoptions
# The quality's field, by its tab stop after the slider.
xdotool key Tab ctrl+a; xdotool type 90; xdotool key Return
gone "Flash Export Options" || fail 92
focus "$PANEL"
# The name field by its mnemonic.
xdotool key alt+n ctrl+a; xdotool type Flip; xdotool key Return
gone "Save As" || fail 92
written "$HOME/Flip.swf"
back "$BEFORE"
cp "$DEFAULTS" "$OUT/exported.plist" 2>/dev/null
focus "$D"
quit
