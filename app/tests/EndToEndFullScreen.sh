# Full screen as a user meets it, keys only, with a window manager as on a
# desktop. Sourced by EndToEndFullScreenTests.cpp with:
#   $Q    the program      $OUT  where screenshots and records go
#   $RUN  which start this is (1: full screen and back by the keys; 2: quit
#         from full screen)
# Every record is a line of $OUT/record: "<name> <value...>".
# Exit codes: 90 no start window, 91 the program did not quit, 92 a window
# never came, 93 no window manager.

record() { echo "$*" >> "$OUT/record"; }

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
# geometry <id>: "x y width height" of the window's content on the screen.
geometry() {
  [ -n "$1" ] || return 0
  xwininfo -id "$1" 2>/dev/null | awk '/Absolute upper-left X/ { x = $4 } /Absolute upper-left Y/ { y = $4 }
    /^  Width/ { w = $2 } /^  Height/ { h = $2 } END { if (w) print x, y, w, h }'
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
# shown <name> <geometry>: the id of the visible window of that name once it
# stands at that geometry (the last one seen after a generous wait).
shown() {
  for _v in $(seq 300); do
    V=$(xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | tail -1)
    [ -n "$V" ] && [ "$(geometry "$V")" = "$2" ] && { echo "$V"; return 0; }
    sleep 0.1
  done
  echo "$V"
}
# visible: the names of the program's visible windows, sorted, joined by "|".
visible() {
  for v in $(xdotool search --onlyvisible --pid "$P" 2>/dev/null); do
    xdotool getwindowname "$v" 2>/dev/null
  done | sort | paste -sd '|'
}
shot() {
  sleep 0.8
  timeout 20 import -window "$1" -depth 8 "$OUT/$2.ppm" 2>>"$OUT/trace" || echo "no screenshot: $2" >> "$OUT/trace"
}
focus() {
  timeout 5 xdotool windowactivate --sync "$1" 2>/dev/null || xdotool windowfocus "$1" 2>/dev/null
  xdotool mousemove --window "$1" 200 200
  sleep 0.3
}
# exited <seconds>: whether the program ends within that time.
exited() {
  for _q in $(seq $(($1 * 10))); do kill -0 "$P" 2>/dev/null || return 0; sleep 0.1; done
  return 1
}

"$Q" >>"$OUT/program.log" 2>&1 &
P=$!
W=$(window Quenlo) || { kill $P; exit 90; }
settle "$W"
SCREEN=$(xwininfo -root | awk '/^  Width/ { w = $2 } /^  Height/ { h = $2 } END { print 0, 0, w, h }')
record screen $SCREEN
NAME="Drawing - Full$RUN.zvpd"

focus "$W"
xdotool key ctrl+n; window "New Project" >/dev/null || { kill $P; exit 92; }
xdotool key ctrl+a; xdotool type "Full$RUN"; xdotool key Return
D=$(window "$NAME") || { kill $P; exit 92; }
settle "$D"
focus "$D"
NORMAL=$(geometry "$D")
record normal$RUN $NORMAL
# The drawing palette (a window without a title of its own, named after the
# program) comes up with the drawing window.
for _p in $(seq 100); do visible | grep -q "Quenlo" && break; sleep 0.1; done
record windows$RUN "$(visible)"

if [ "$RUN" = 2 ]; then
  xdotool key ctrl+f
  F=$(shown "$NAME" "$SCREEN")
  record full$RUN $(geometry "$F")
  xdotool key ctrl+q
  if exited 30; then record quit$RUN yes; else record quit$RUN no; kill -9 $P; exit 91; fi
  exit 0
fi

# Full screen and back by the same key, then full screen left by Escape;
# each time the window comes back where it was, and the tools still work.
xdotool key ctrl+f
F=$(shown "$NAME" "$SCREEN")
record full1 $(geometry "$F")
record fullwindows "$(visible)"
shot "$F" fullscreen
xdotool key ctrl+f
B=$(shown "$NAME" "$NORMAL")
record back1 $(geometry "$B")
record backwindows "$(visible)"

xdotool key ctrl+f
F=$(shown "$NAME" "$SCREEN")
record full2 $(geometry "$F")
xdotool key Escape
B=$(shown "$NAME" "$NORMAL")
record back2 $(geometry "$B")

xdotool key ctrl+q
if exited 30; then record quit1 yes; else record quit1 no; kill -9 $P; exit 91; fi
