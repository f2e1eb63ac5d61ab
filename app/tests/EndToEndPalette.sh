# The tool palettes as a user meets them, with a window manager, by mouse:
# a tool chosen on the drawing palette draws its shape on the canvas, and
# palettes moved aside come back there in the next session. Sourced
# by EndToEndPaletteTests.cpp with:
#   $Q    the program      $OUT  where screenshots and records go
#   $RUN  which start this is (1: the session; 2: the project opened again)
# Every record is a line of $OUT/record: "<name> <value...>".
# Exit codes: 90 no start window, 91 the program did not quit, 92 a window
# never came, 93 no window manager, 94 no palette.

record() { echo "$*" >> "$OUT/record"; }

if command -v openbox >/dev/null; then
  openbox --sm-disable >/dev/null 2>&1 &
  for _m in $(seq 200); do
    xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id" && break
    sleep 0.1
  done
  xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id" || exit 93
fi

window() {
  for _w in $(seq 300); do
    D=$(xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | head -1)
    [ -n "$D" ] && { echo "$D"; return 0; }
    sleep 0.1
  done
  echo "window never came: $1" >> "$OUT/trace"
  return 1
}
geometry() {
  [ -n "$1" ] || return 0
  xwininfo -id "$1" 2>/dev/null | awk '/Absolute upper-left X/ { x = $4 } /Absolute upper-left Y/ { y = $4 }
    /^  Width/ { w = $2 } /^  Height/ { h = $2 } END { if (w) print x, y, w, h }'
}
settle() {
  [ -n "$1" ] || return 0
  last=""
  for _s in $(seq 60); do
    now=$(geometry "$1")
    [ -n "$now" ] && [ "$now" = "$last" ] && return 0
    last=$now
    sleep 0.25
  done
}
# palette <width>: the visible window of the program with no title and that
# width (a palette is a column one button wide), waited for.
palette() {
  want=$1
  for _p in $(seq 300); do
    # Without a title of its own, a window is named after the program.
    for id in $(xdotool search --onlyvisible --name '^(Quenlo)?$' 2>/dev/null); do
      set -- $(geometry "$id")
      [ "$3" = "$want" ] && [ "$4" -gt 100 ] 2>/dev/null && { echo "$id"; return 0; }
    done
    sleep 0.1
  done
  return 1
}
# shot <id> <name>: what the screen shows of the window (other windows over
# it included), as $OUT/<name>.ppm.
shot() {
  sleep 0.8
  set -- "$1" "$2" $(geometry "$1")
  timeout 20 import -window root -crop "$5x$6+$3+$4" -depth 8 "$OUT/$2.ppm" 2>>"$OUT/trace" \
    || echo "no screenshot: $2" >> "$OUT/trace"
}
focus() {
  timeout 5 xdotool windowactivate --sync "$1" 2>/dev/null || xdotool windowfocus "$1" 2>/dev/null
  xdotool mousemove --window "$1" 200 200
  sleep 0.3
}
# button <palette> <index> <gaps>: clicks the palette's button of that place
# from the top, with that many gaps above it: buttons are 24 high, 2 apart,
# and a gap adds 8.
button() {
  set -- "$1" "$2" "$3" $(geometry "$1")
  x=$(($6 / 2)); y=$((13 + 26 * $2 + 8 * $3))
  xdotool mousemove --window "$1" "$x" $((y + 4)); sleep 0.2
  xdotool mousemove --window "$1" "$x" "$y"; sleep 0.3
  xdotool click 1; sleep 0.4
}
drag() {
  d=$1; shift
  cx=$((CANVAS_W / 2)); cy=$((CANVAS_TOP + (CANVAS_H / 2)))
  xdotool mousemove --window "$d" $((cx + $1)) $((cy + $2)) mousedown 1
  for step in 1 2 3 4 5 6 7 8; do
    xdotool mousemove --window "$d" $((cx + $1 + ($3 - $1) * step / 8)) $((cy + $2 + ($4 - $2) * step / 8))
    sleep 0.05
  done
  xdotool mouseup 1
  sleep 0.4
}

quit() {
  xdotool key ctrl+q
  for _q in $(seq 300); do kill -0 "$P" 2>/dev/null || return 0; sleep 0.1; done
  kill -9 "$P"; exit 91
}

"$Q" >>"$OUT/program.log" 2>&1 &
P=$!
W=$(window Quenlo) || { kill $P; exit 90; }
settle "$W"
focus "$W"

# The second start: the project opened again, each palette where it was left.
if [ "$RUN" = 2 ]; then
  xdotool key ctrl+o; window Open >/dev/null || { kill $P; exit 92; }
  xdotool type "$OUT/Palettes.zvpd"; xdotool key Return
  D=$(window "Drawing - Palettes.zvpd") || { kill $P; exit 92; }
  settle "$D"
  T=$(palette 31) || { kill $P; exit 94; }
  settle "$T"
  record drawing-palette-again $(geometry "$T")
  focus "$D"
  xdotool key 0
  C=$(window "Camera View - Palettes.zvpd") || { kill $P; exit 92; }
  settle "$C"
  S=$(palette 31) || { kill $P; exit 94; }
  settle "$S"
  record scene-palette-again $(geometry "$S")
  quit
  exit 0
fi

xdotool key ctrl+n; window "New Project" >/dev/null || { kill $P; exit 92; }
xdotool key ctrl+a; xdotool type Palettes; xdotool key Return
D=$(window "Drawing - Palettes.zvpd") || { kill $P; exit 92; }
settle "$D"
set -- $(geometry "$D")
CANVAS_W=$3; CANVAS_TOP=80; CANVAS_H=$(($4 - 80 - 20))
record canvas "$CANVAS_W" "$CANVAS_TOP" "$CANVAS_H"
focus "$D"

T=$(palette 31) || { kill $P; exit 94; }
settle "$T"
record drawing-palette $(geometry "$T")
shot "$T" drawing-palette

# The rectangle tool (the seventh button: three selection tools, a gap,
# pencil, brush, line, rectangle), then a drag across the canvas's upper
# half; the ellipse tool (next) and a drag across its lower half.
button "$T" 6 1
record focus-after-click "$(xdotool getwindowfocus 2>/dev/null)" "$D"
drag "$D" -150 -200 150 -40
button "$T" 7 1
drag "$D" -150 40 150 200
xdotool mousemove --window "$D" 5 $((CANVAS_TOP + 5)); sleep 0.5
shot "$D" shapes
shot "$T" drawing-palette-ellipse

# The user moves the palette aside.
xdotool windowmove "$T" 420 300; settle "$T"
record drawing-palette-moved $(geometry "$T")
xdotool mousemove --window "$D" 200 200; sleep 0.2
xdotool key ctrl+s; sleep 1
# Scene mode by its key: the key still reaches the canvas.
xdotool key 0
C=$(window "Camera View - Palettes.zvpd") || { kill $P; exit 92; }
settle "$C"
S=$(palette 31) || { kill $P; exit 94; }
settle "$S"
record scene-palette $(geometry "$S")
shot "$S" scene-palette
xdotool windowmove "$S" 600 500; settle "$S"
record scene-palette-moved $(geometry "$S")
quit
