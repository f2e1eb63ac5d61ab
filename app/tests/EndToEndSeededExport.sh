# The two-scene project $HOME/Seeded.zvpd (made by the test) opened through
# the open panel and exported as a user would, with a window manager as on a
# desktop: File > Export… with the QuickTime movie, then with the image
# sequence, each chosen in the panel's format pop-up; File > Export Flash
# Movie… with the quality 90 typed into its options; then scene-planning
# mode by its key, and File > Export… with the QuickTime movie and the full
# movie chosen in the range pop-up. Every name is typed as a path into
# $HOME/Exports. Sourced by EndToEndUndoAndMenusTests.cpp with:
#   $Q     the program          $OUT  where screenshots and records go
#   $SEQUENCE_FRAMES  the pictures the image sequence is to have
# Records: "panel <title>" of the last panel, "camera <title>" of the scene
# window; the user defaults after the Flash export as $OUT/flash.plist.
# Exit codes: 90 no start window, 91 the program did not quit, 92 a window
# never came, 93 no window manager, 94 a menu never opened, 96 an export
# never wrote its file.

. "$DRIVER"
windowmanager

DEFAULTS="$XDG_CONFIG_HOME/Quenlo/Quenlo.plist"
EXPORTS="$HOME/Exports"

start
focus "$W"
xdotool key ctrl+o; window Open >/dev/null || fail 92
xdotool type "$HOME/Seeded.zvpd"; xdotool key Return
D=$(window "Drawing - Seeded.zvpd") || fail 92
arranged "$D"
settle "$D"
focus "$D"
BEFORE=$(windows)

# The QuickTime movie of the current scene.
exportpanel Q
shot "$PANEL" seededexportpanel
name "$EXPORTS/Walk"
gone "Export" || fail 92
written "$EXPORTS/Walk.mov" || fail 96
back "$BEFORE"

# The image sequence: one picture a frame.
exportpanel V
name "$EXPORTS/Frames"
gone "Export" || fail 92
for _f in $(seq 600); do
  [ "$(ls "$EXPORTS"/Frames*.png 2>/dev/null | wc -l)" -ge "$SEQUENCE_FRAMES" ] && break
  sleep 0.1
done
back "$BEFORE"

# The Flash movie: Options… below the player check box, 61 pixels above
# the panel's bottom edge; the quality's field by its tab stop after the
# slider.
filemenu 4 || fail 94
panel "Save As" || fail 92
set -- $(geometry "$PANEL")
xdotool mousemove --window "$PANEL" 192 $(($4 - 61)) click 1
O=$(window "Flash Export Options") || fail 92
settle "$O"
focus "$O"
xdotool key Tab ctrl+a; xdotool type 90; xdotool key Return
gone "Flash Export Options" || fail 92
name "$EXPORTS/Flip"
gone "Save As" || fail 92
written "$EXPORTS/Flip.swf" || fail 96
back "$BEFORE"
cp "$DEFAULTS" "$OUT/flash.plist" 2>/dev/null

# Scene planning, and the full movie: the range pop-up is the format's
# next tab stop, and its keyboard search takes "Full Movie".
focus "$D"
xdotool key 0
C=$(window "Camera View - Seeded.zvpd") || fail 92
settle "$C"
arranged "$C"
record camera "$(xdotool getwindowname "$C")"
D=$C
BEFORE=$(windows)
exportpanel Q
focus "$PANEL"
xdotool key Tab
answered
xdotool type F
answered
shot "$PANEL" fullmoviepanel
name "$EXPORTS/Whole"
gone "Export" || fail 92
written "$EXPORTS/Whole.mov" || fail 96
back "$BEFORE"
quit
