# A new user's first session, driven by keys and mouse only, with a window
# manager as on a desktop. Sourced by EndToEndFirstSessionTests.cpp with:
#   $Q     the program          $OUT  where screenshots and records go
#   $RUN   which start this is  (1: the whole session; 2, 3, 4: start, open, quit)
# Every record is a line of $OUT/record: "<name> <value...>".
# Exit codes: 90 no start window, 91 the program did not quit, 92 a window
# never came, 93 no window manager.

record() { echo "$*" >> "$OUT/record"; }

# The window manager first, as on a desktop; the tests also pass without one.
if command -v openbox >/dev/null; then
  openbox --sm-disable >/dev/null 2>&1 &
  for _m in $(seq 200); do
    xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id" && break
    sleep 0.1
  done
  xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id" || exit 93
fi

# window <exact name>: the id of the visible window of that name, waited for.
window() {
  for _w in $(seq 300); do
    D=$(xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | head -1)
    [ -n "$D" ] && { echo "$D"; return 0; }
    sleep 0.1
  done
  echo "window never came: $1" >> "$OUT/trace"
  return 1
}
# gone <exact name>: waits until no visible window has that name.
gone() {
  for _g in $(seq 300); do
    xdotool search --onlyvisible --name "^$1\$" >/dev/null 2>&1 || return 0
    sleep 0.1
  done
  return 1
}
# settle <id>: waits until the window's place and size hold for half a second.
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
# geometry <id>: "x y width height" of the window's content on the screen.
geometry() {
  [ -n "$1" ] || return 0
  xwininfo -id "$1" 2>/dev/null | awk '/Absolute upper-left X/ { x = $4 } /Absolute upper-left Y/ { y = $4 }
    /^  Width/ { w = $2 } /^  Height/ { h = $2 } END { if (w) print x, y, w, h }'
}
# shot <id> <name>: the window's pixels as $OUT/<name>.ppm, after its content
# has had time to be drawn.
shot() {
  sleep 0.8
  timeout 20 import -window "$1" -depth 8 "$OUT/$2.ppm" 2>>"$OUT/trace" || echo "no screenshot: $2" >> "$OUT/trace"
}
focus() {
  timeout 5 xdotool windowactivate --sync "$1" 2>/dev/null || xdotool windowfocus "$1" 2>/dev/null
  xdotool mousemove --window "$1" 200 200
  sleep 0.3
}
# stroke <id> x0 y0 x1 y1 ...: a pencil gesture through the points, relative
# to the centre of the window's canvas.
stroke() {
  d=$1; shift
  set -- "$@"
  cx=$((CANVAS_W / 2)); cy=$((CANVAS_TOP + (CANVAS_H / 2)))
  xdotool mousemove --window "$d" $((cx + $1)) $((cy + $2)) mousedown 1
  shift 2
  while [ $# -ge 2 ]; do
    # In small steps, as a hand moves.
    xdotool mousemove --window "$d" $((cx + $1)) $((cy + $2))
    sleep 0.05
    shift 2
  done
  xdotool mouseup 1
  sleep 0.3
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
record "start$RUN" $(geometry "$W")

if [ "$RUN" != 1 ]; then
  focus "$W"
  xdotool key ctrl+o; O=$(window Open) || { kill $P; exit 92; }
  xdotool type "$OUT/First.zvpd"; xdotool key Return
  D=$(window "Drawing - First.zvpd") || { kill $P; exit 92; }
  settle "$D"
  record "drawing$RUN" $(geometry "$D")
  shot "$D" "reopened$RUN"
  quit
  exit 0
fi

# New project.
focus "$W"
xdotool key ctrl+n; window "New Project" >/dev/null || { kill $P; exit 92; }
xdotool key ctrl+a; xdotool type First; xdotool key Return
D=$(window "Drawing - First.zvpd") || { kill $P; exit 92; }
settle "$D"
record drawing1 $(geometry "$D")
# The canvas lies below the menu bar and the toolbar, above the scroll bar.
set -- $(geometry "$D")
CANVAS_W=$3; CANVAS_TOP=80; CANVAS_H=$(($4 - 80 - 20))
focus "$D"

# Three pencil strokes: one through the centre, two in the corners; a square
# whose stroke ends exactly on its start; paint inside the square.
xdotool key 2; sleep 0.3
stroke "$D" -60 0 -20 0 20 0 60 0
stroke "$D" -260 -200 -230 -190 -200 -180 -180 -170
stroke "$D" 180 170 200 180 230 190 260 200
stroke "$D" 60 -180 110 -180 160 -180 160 -130 160 -80 110 -80 60 -80 60 -130 60 -180
xdotool key 3; sleep 0.3
xdotool mousemove --window "$D" $((CANVAS_W / 2 + 110)) $((CANVAS_TOP + CANVAS_H / 2 - 130)) click 1
sleep 0.5
record canvas "$CANVAS_W" "$CANVAS_TOP" "$CANVAS_H"
shot "$D" drawn

# A menu closed with Escape leaves the tools working: the pencil key, then a
# stroke (with the paint tool still chosen, the drag would draw nothing).
xdotool mousemove --window "$D" 140 8 click 1; sleep 0.8
xdotool key Escape; sleep 0.5
xdotool mousemove --window "$D" 200 200; sleep 0.2
xdotool key 2; sleep 0.3
stroke "$D" -100 150 -60 150 -20 150
xdotool key ctrl+s; sleep 1

# Scene mode and back, three times: by the keys, then by the mode button of
# an inactive window (it acts on the first click), then by the keys again.
for round in 1 2 3; do
  xdotool key ctrl+2
  C=$(window "Camera View - First.zvpd") || { kill $P; exit 92; }
  settle "$C"
  shot "$C" "camera$round"
  if [ "$round" = 2 ]; then
    S=$(window "Side View - First.zvpd") || { kill $P; exit 92; }
    focus "$S"
    # The drawing-mode half of the mode button, at the left of the toolbar.
    xdotool mousemove --window "$C" 22 37 click 1
    if D=$(window "Drawing - First.zvpd"); then
      record modebutton first
    else
      record modebutton missed
      xdotool mousemove --window "$C" 22 37 click 1
    fi
  else
    focus "$C"
    xdotool key ctrl+1
  fi
  D=$(window "Drawing - First.zvpd") || { kill $P; exit 92; }
  settle "$D"
  focus "$D"
  shot "$D" "drawing$round"
done

# Close and open the project twice.
for round in 1 2; do
  xdotool key ctrl+w
  gone "Drawing - First.zvpd"
  focus "$W"
  xdotool key ctrl+o; window Open >/dev/null || { kill $P; exit 92; }
  xdotool type "$OUT/First.zvpd"; xdotool key Return
  D=$(window "Drawing - First.zvpd") || { kill $P; exit 92; }
  settle "$D"
  focus "$D"
  shot "$D" "open$round"
done

record closed-start $(geometry "$W")
record closed-drawing $(geometry "$D")
quit
