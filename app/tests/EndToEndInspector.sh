# The colour inspector in the built program, with a window manager as on a
# desktop: its pen page, then its palette page where a swatch is chosen with
# the mouse, and a pencil stroke drawn afterwards; then the palette renamed
# and its style offset through the dialogs of the page's commands menu, and
# a size typed on the pen page that the click on the drawing window commits;
# the project saved again. Sourced by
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
# line, Scene List, Exposure Sheet, Colors, then Templates): rows of 22
# below a 10-pixel edge, each line 2 more.
focus "$D"
xdotool mousemove --window "$D" 297 12 click 1
M=$(popup) || fail 94
set -- $(geometry "$M")
record windowmenu "$@"
xdotool mousemove "$(($1 + 40))" "$(($2 + 10 + 22 * 5 + 2 * 2 + 11))"; answered
xdotool click 1
I=$(window "Colors") || fail 92
xdotool windowactivate --sync "$I"; settle "$I"
shot "$I" pen-page screen

# The palette tab (the second), then a swatch of the second column.
xdotool mousemove --window "$I" 85 16 click 1; answered
SX=41; SY=158
xdotool mousemove --window "$I" "$SX" "$SY" click 1; answered
# Off the swatch, so that its colour is seen whole.
xdotool mousemove --window "$I" 300 300
shot "$I" palette-page screen
record swatch "$SX" "$((SY - 4))"

focus "$D"
set -- $(geometry "$D")
CX=$(($3 / 2)); CY=$(((80 + $4 - 20) / 2))
pencil
hline "$D" "$CX" "$CY"
xdotool mousemove --window "$D" 200 200; answered
saved "Drawing - Inspector.zvpd"
shot "$D" stroke screen
record stroke "$CX" "$CY"

# dialogover <id>: the active window once it is another than <id> (a dialog
# the window opened), waited for.
dialogover() {
  for _o in $(seq 300); do
    _a=$(xdotool getactivewindow 2>/dev/null)
    [ -n "$_a" ] && [ "$_a" != "$1" ] && { echo "$_a"; return 0; }
    sleep 0.1
  done
  trace "no dialog over $1"
  return 1
}
# closed <id>: waits until that window is no longer shown.
closed() {
  for _c in $(seq 300); do
    xwininfo -id "$1" 2>/dev/null | grep -q IsViewable || return 0
    sleep 0.1
  done
  trace "window stayed: $1"
  return 1
}
# commands: the palette page's commands menu, opened with the mouse on its
# button at the bottom right of the page.
commands() {
  set -- $(geometry "$I")
  xdotool mousemove --window "$I" $(($3 - 22)) $(($4 - 22)) click 1
  popup >/dev/null || fail 94
}

# Rename Palette..., the menu's third row, chosen with the keys; the new
# name typed over the old one and confirmed.
focus "$I"
commands
xdotool key Down Down Down Return
nopopup
R=$(dialogover "$I") || fail 92
settle "$R"
shot "$R" rename-dialog
xdotool key ctrl+a; xdotool type "Renamed Inks"; xdotool key Return
closed "$R" || fail 92

# Offset Style..., the fourth row from the bottom: red raised by 255 in its
# field, then OK.
focus "$I"
commands
xdotool key Up Up Up Up Return
nopopup
T=$(window "Offset Style") || fail 92
settle "$T"
xdotool mousemove --window "$T" 200 66 click 1
xdotool key ctrl+a; xdotool type "255"; xdotool key Tab
shot "$T" tint-dialog
xdotool key Return
closed "$T" || fail 92
shot "$I" tinted-page screen

# The pen page: a maximum size typed in its field and left unconfirmed; a
# click on the drawing window's menu bar, where no menu opens, makes the
# inspector resign, which commits the field.
focus "$I"
xdotool mousemove --window "$I" 30 16 click 1; answered
xdotool mousemove --window "$I" 110 77 click 1
xdotool key ctrl+a; xdotool type "77"
shot "$I" pen-typed screen
set -- $(geometry "$D")
xdotool mousemove --window "$D" $(($3 - 30)) 12 click 1; answered
shot "$I" pen-committed
focus "$D"
saved "Drawing - Inspector.zvpd"
quit
