# File > Import Flash Movie… chosen from the menu with keys on a new project,
# with a window manager as on a desktop: the movie chosen in the open panel
# (written by the test as $OUT/walk.swf) comes in under its progress window;
# Undo takes it out and Redo brings it back; a text file named like a movie
# ($OUT/notes.swf) gives one alert and changes nothing. Sourced by
# EndToEndUndoAndMenusTests.cpp with $Q and $OUT (see the driver).
# After each step the project is saved and copied to $OUT/<step>.zvpd.
# Records: "alert <title>" of the refusal's alert. Screenshots: before.ppm,
# imported.ppm (the drawing window after the import), undone.ppm,
# refused.ppm (the alert). Exit codes as the driver's.

. "$DRIVER"
windowmanager

step() {
  saved "Drawing - Import.zvpd"
  cp -r "$OUT/Import.zvpd" "$OUT/$1.zvpd"
}

# import_movie <path>: File > Import Flash Movie… with the keys of an open
# menu (seventh from the bottom: above the four exports, Preferences… and
# Quit), then the path typed into the open panel.
import_movie() {
  focus "$D"
  xdotool mousemove --window "$D" 15 10 click 1
  popup >/dev/null || fail 94
  answered
  xdotool key Up Up Up Up Up Up Up Return
  PANEL=$(window Open) || fail 92
  settle "$PANEL"
  focus "$PANEL"
  xdotool type "$1"; xdotool key Return
}

start
focus "$W"
xdotool key ctrl+n; window "New Project" >/dev/null || fail 92
xdotool key ctrl+a; xdotool type Import; xdotool key Return
D=$(window "Drawing - Import.zvpd") || fail 92
arranged "$D"
settle "$D"
focus "$D"
shot "$D" before

import_movie "$OUT/walk.swf"
gone Open || fail 92
step imported
shot "$D" imported

xdotool key ctrl+z
step undone
shot "$D" undone
xdotool key ctrl+shift+z
step redone

import_movie "$OUT/notes.swf"
A=$(window "Flash Import") || fail 92
settle "$A"
record alert "$(xdotool getwindowname "$A")"
shot "$A" refused
focus "$A"
xdotool key Return
gone "Flash Import" || fail 92
focus "$D"
# Nothing changed: the project needs no save, and Undo still takes the
# import out.
xdotool key ctrl+z
step afterrefusal

quit
