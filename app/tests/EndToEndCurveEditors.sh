# The curve editors of a peg as a user meets them, with a window manager, by
# mouse and keys, on the project the test writes ($OUT/Curves.zvpd: the peg
# "Walk" with a motion path and a rotation curve). The peg is chosen in the
# timeline; the property bar's curve tabs open the editors with their Edit
# button. The path editor: a key dragged on the east-west axis, then on the
# north-south axis a key clicked and a value typed, OK; Edit > Undo; again a
# drag, then Cancel. The rotation editor: its key dragged, a value typed, OK;
# Edit > Undo. The project is saved after each commit or undo and kept as
# path-ok/, rotation-ok/ and undone/.
# Sourced by EndToEndPropertyBarTests.cpp with $Q, $OUT (see the driver).
# Screenshots: path-editor, path-dragged, path-typed, path-cancel,
# rotation-editor, rotation-dragged, edit-menu. Exit codes as the driver's;
# 96 a key marker never found in an editor's view.

. "$DRIVER"
windowmanager

# markers <file> <colour>: the centres "x y" of the spots of that colour in
# the picture (a curve view's key markers), left to right, one a line.
markers() {
  convert "$1" -fill black +opaque "$2" -fill white -opaque "$2" \
    -define connected-components:verbose=true -connected-components 8 null: 2>/dev/null |
    awk '$NF ~ /255/ { split($3, c, ","); print int(c[1] + 0.5), int(c[2] + 0.5) }' | sort -n -k1,1
}
# marker <editor> <colour> <n>: the centre of the n-th marker (from 1) of
# that colour in the editor's view now.
marker() {
  capture "$1" "$OUT/.view.ppm"
  markers "$OUT/.view.ppm" "$2" | sed -n "${3}p"
}
# drag <window> <x> <y> <dy>: a press there, a move by dy pixels in steps as a
# hand moves, a release.
drag() {
  xdotool mousemove --window "$1" "$2" "$3"; answered
  xdotool mousedown 1; answered
  for _i in 1 2 3 4 5 6 7 8; do
    xdotool mousemove --window "$1" "$2" $(($3 + $4 * _i / 8)); sleep 0.05
  done
  answered; xdotool mouseup 1; answered
}
# at <window> <dx> <dy>: clicks at that point, negative offsets from the
# window's right or bottom edge.
at() {
  set -- "$1" "$2" "$3" $(geometry "$1")
  _x=$2; _y=$3
  [ "$_x" -lt 0 ] && _x=$(($6 + _x))
  [ "$_y" -lt 0 ] && _y=$(($7 + _y))
  xdotool mousemove --window "$1" "$_x" "$_y"; answered; xdotool click 1; answered
}
# typed <editor> <x> <y> <text>: the field at that point (as at) set to the
# text, confirmed with Return.
typed() {
  at "$1" "$2" "$3"
  xdotool key ctrl+a; xdotool type "$4"; xdotool key Return; answered
}
# tab <downs>: the property bar's tab switch opened with the mouse, that
# many items down from the current one chosen.
tab() {
  focus "$B"
  xdotool mousemove --window "$B" 100 12; answered; xdotool click 1
  popup >/dev/null || fail 94
  answered
  for _d in $(seq "$1"); do xdotool key Down; done
  xdotool key Return
  nopopup
  answered; settle "$B"
}
# editor: the shown tab's Edit button (bottom right), and the editor window
# it opens ($E).
editor() {
  focus "$B"
  at "$B" -54 -24
  E=$(window ".* - .* \(Walk\)") || fail 92
  settle "$E"
  record editor "$(xdotool getwindowname "$E")"
}
# undo <name>: Edit > Undo in the camera view's menu bar, by the mouse; the
# open menu shot as <name>.
undo() {
  focus "$C"
  xdotool mousemove --window "$C" 57 10; answered; xdotool click 1
  _m=$(popup) || fail 94
  settle "$_m"
  shot "$_m" "$1" screen
  xdotool key Down Return
  nopopup
  answered
}
# kept <name>: the project saved from the camera view and copied as <name>/.
kept() {
  focus "$C"
  saved "Camera View - Curves.zvpd"
  mkdir -p "$OUT/$1" && cp -r "$OUT/Curves.zvpd" "$OUT/$1/"
}

start
focus "$W"
xdotool key ctrl+o; window Open >/dev/null || fail 92
xdotool type "$OUT/Curves.zvpd"; xdotool key Return
D=$(window "Drawing - Curves.zvpd") || fail 92
arranged "$D"
settle "$D"
focus "$D"
xdotool key 0
C=$(window "Camera View - Curves.zvpd") || fail 92
settle "$C"
B=$(window "Properties") || fail 92
settle "$B"
T=$(window "Timeline - .* - Frame 1") || fail 92
settle "$T"
xdotool windowsize "$T" 900 360; settle "$T"

# The peg: the first row of the timeline.
focus "$T"
xdotool mousemove --window "$T" 90 73; answered; xdotool click 1; answered
settle "$B"

# ---- the path editor: OK ----
tab 1
shot "$B" path-tab
editor
shot "$E" path-editor
# East-west: the second key locked in time (dark red) dragged 40 up.
at "$E" 136 -51
K=$(marker "$E" "#800000" 2); [ -n "$K" ] || fail 96
record path-ew-key $K
drag "$E" $K -40
shot "$E" path-dragged
# North-south: the second key (the first after the start locked in time,
# dark red; the key dragged is the selected one) clicked, 2 fields typed.
at "$E" 50 -51
K=$(marker "$E" "#800000" 2); [ -n "$K" ] || fail 96
record path-ns-key $K
set -- $K
xdotool mousemove --window "$E" "$1" "$2"; answered; xdotool click 1; answered
typed "$E" 300 -79 2
shot "$E" path-typed
at "$E" -52 -23
gone "Function Editor - Motion Path \(Walk\)" || fail 92
kept path-ok

# ---- Edit > Undo; the path editor again: a drag, then Cancel ----
undo path-undo-menu
editor
K=$(marker "$E" "#800000" 2); [ -n "$K" ] || fail 96
drag "$E" $K 50
shot "$E" path-cancel
at "$E" -138 -23
gone "Function Editor - Motion Path \(Walk\)" || fail 92

# ---- the rotation editor: the key dragged, 45 typed, OK ----
tab 3
shot "$B" rotation-tab
editor
shot "$E" rotation-editor
K=$(marker "$E" "#800000" 1); [ -n "$K" ] || fail 96
record rotation-key $K
drag "$E" $K -40
shot "$E" rotation-dragged
typed "$E" 333 -115 45
shot "$E" rotation-typed
at "$E" -52 -23
gone "Function Editor - Rotation \(Walk\)" || fail 92
kept rotation-ok

# ---- Edit > Undo ----
undo rotation-undo-menu
kept undone
quit
