# The tool palettes as a user meets them, with a window manager, by mouse:
# a tool chosen on the drawing palette draws its shape on the canvas, and
# palettes moved aside come back there in the next session. Sourced
# by EndToEndPaletteTests.cpp with:
#   $Q    the program      $OUT  where screenshots and records go
#   $RUN  which start this is (1: the session; 2: the project opened again)
# Every record is a line of $OUT/record: "<name> <value...>".
# Exit codes: 90 no start window, 91 the program did not quit, 92 a window
# never came, 93 no window manager, 94 no palette.

. "$DRIVER"
windowmanager

# button <palette> <index> <gaps>: clicks the palette's button of that place
# from the top, with that many gaps above it (see buttony).
button() {
  set -- "$1" "$2" "$3" $(geometry "$1")
  x=$(($6 / 2)); y=$(buttony "$2" "$3")
  xdotool mousemove --window "$1" "$x" $((y + 4)); answered
  xdotool mousemove --window "$1" "$x" "$y"; answered
  xdotool click 1
  chosen "$2" "$3" || trace "tool never shown as chosen: $2 $3"
}
drag() {
  d=$1; shift
  capture "$d" "$OUT/.before.ppm"
  cx=$((CANVAS_W / 2)); cy=$((CANVAS_TOP + (CANVAS_H / 2)))
  xdotool mousemove --window "$d" $((cx + $1)) $((cy + $2)) mousedown 1
  for step in 1 2 3 4 5 6 7 8; do
    xdotool mousemove --window "$d" $((cx + $1 + ($3 - $1) * step / 8)) $((cy + $2 + ($4 - $2) * step / 8))
    sleep 0.05
  done
  xdotool mouseup 1
  drawn "$d" "$OUT/.before.ppm"
}

start
focus "$W"

# The second start: the project opened again, each palette where it was left.
if [ "$RUN" = 2 ]; then
  xdotool key ctrl+o; window Open >/dev/null || fail 92
  xdotool type "$OUT/Palettes.zvpd"; xdotool key Return
  D=$(window "Drawing - Palettes.zvpd") || fail 92
  arranged "$D"
  settle "$D"
  T=$(palette 31) || fail 94
  settle "$T"
  record drawing-palette-again $(geometry "$T")
  focus "$D"
  xdotool key 0
  C=$(window "Camera View - Palettes.zvpd") || fail 92
  settle "$C"
  S=$(palette 31) || fail 94
  settle "$S"
  record scene-palette-again $(geometry "$S")
  quit
  exit 0
fi

xdotool key ctrl+n; window "New Project" >/dev/null || fail 92
xdotool key ctrl+a; xdotool type Palettes; xdotool key Return
D=$(window "Drawing - Palettes.zvpd") || fail 92
arranged "$D"
settle "$D"
set -- $(geometry "$D")
CANVAS_W=$3; CANVAS_TOP=80; CANVAS_H=$(($4 - 80 - 20))
record canvas "$CANVAS_W" "$CANVAS_TOP" "$CANVAS_H"
focus "$D"

T=$(palette 31) || fail 94
settle "$T"
record drawing-palette $(geometry "$T")
shot "$T" drawing-palette screen

# The rectangle tool (the seventh button: three selection tools, a gap,
# pencil, brush, line, rectangle), then a drag across the canvas's upper
# half; the ellipse tool (next) and a drag across its lower half.
button "$T" 6 1
record focus-after-click "$(xdotool getwindowfocus 2>/dev/null)" "$D"
drag "$D" -150 -200 150 -40
button "$T" 7 1
drag "$D" -150 40 150 200
xdotool mousemove --window "$D" 5 $((CANVAS_TOP + 5))
shot "$D" shapes screen
shot "$T" drawing-palette-ellipse screen

# The user moves the palette aside.
xdotool windowmove "$T" 420 300; settle "$T"
record drawing-palette-moved $(geometry "$T")
xdotool mousemove --window "$D" 200 200; answered
saved "Drawing - Palettes.zvpd"
# Scene mode by its key: the key still reaches the canvas.
xdotool key 0
C=$(window "Camera View - Palettes.zvpd") || fail 92
settle "$C"
S=$(palette 31) || fail 94
settle "$S"
record scene-palette $(geometry "$S")
shot "$S" scene-palette screen
xdotool windowmove "$S" 600 500; settle "$S"
record scene-palette-moved $(geometry "$S")
quit
