# Full screen as a user meets it, keys only, with a window manager as on a
# desktop. Sourced by EndToEndFullScreenTests.cpp with:
#   $Q    the program      $OUT  where screenshots and records go
#   $RUN  which start this is (1: full screen and back by the keys; 2: quit
#         from full screen)
# Every record is a line of $OUT/record: "<name> <value...>".
# Exit codes: 90 no start window, 91 the program did not quit, 92 a window
# never came, 93 no window manager.

. "$DRIVER"
windowmanager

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

start
SCREEN=$(xwininfo -root | awk '/^  Width/ { w = $2 } /^  Height/ { h = $2 } END { print 0, 0, w, h }')
record screen $SCREEN
NAME="Drawing - Full$RUN.zvpd"

focus "$W"
xdotool key ctrl+n; window "New Project" >/dev/null || fail 92
xdotool key ctrl+a; xdotool type "Full$RUN"; xdotool key Return
D=$(window "$NAME") || fail 92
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

focus "$B"
xdotool key ctrl+f
F=$(shown "$NAME" "$SCREEN")
record full2 $(geometry "$F")
# The key goes to the window that has the focus: the full-screen one, once
# it has taken it.
focus "$F"
xdotool key Escape
B=$(shown "$NAME" "$NORMAL")
record back2 $(geometry "$B")
# What the program shows then, for a failure to name.
record back2windows "$(visible)"

xdotool key ctrl+q
if exited 30; then record quit1 yes; else record quit1 no; kill -9 $P; exit 91; fi
