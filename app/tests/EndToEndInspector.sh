# The colour inspector in the built program, with a window manager as on a
# desktop: its pen page, then its palette page where a swatch is chosen with
# the mouse, and a pencil stroke drawn afterwards. Sourced by
# EndToEndPaletteTests.cpp with:
#   $Q     the program          $OUT  where screenshots and records go
# Exit codes: 90 no start window, 92 a window never came, 93 no window
# manager, 94 the menu never opened, 95 a save never showed in the title.

. "$DRIVER"
windowmanager

start
D=$(newproject Inspector) || fail 92
# Window > Colors, chosen with the mouse: the bar's seventh title; Colors
# is the menu's sixth row (Minimize, Bring All to Front, a line, Drawing, a
# line, Scene List, Exposure Sheet, Colors), about four fifths down.
focus "$D"
xdotool mousemove --window "$D" 297 12 click 1
M=$(popup) || fail 94
set -- $(geometry "$M")
record windowmenu "$@"
xdotool mousemove "$(($1 + 40))" "$(($2 + $4 * 78 / 100))"; sleep 0.3
xdotool click 1
I=$(window "Colors") || fail 92
xdotool windowactivate --sync "$I"; settle "$I"
shot "$I" pen-page screen

# The palette tab (the second), then a swatch of the second column.
xdotool mousemove --window "$I" 85 16 click 1; sleep 0.5
SX=41; SY=158
xdotool mousemove --window "$I" "$SX" "$SY" click 1; sleep 0.5
# Off the swatch, so that its colour is seen whole.
xdotool mousemove --window "$I" 300 300
shot "$I" palette-page screen
record swatch "$SX" "$((SY - 4))"

focus "$D"
set -- $(geometry "$D")
CX=$(($3 / 2)); CY=$(((80 + $4 - 20) / 2))
pencil
hline "$D" "$CX" "$CY"
xdotool mousemove --window "$D" 200 200; sleep 0.2
saved "Drawing - Inspector.zvpd"
shot "$D" stroke screen
record stroke "$CX" "$CY"
quit
