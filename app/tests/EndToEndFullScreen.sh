# Full screen as a user meets it, keys only, with a window manager as on a
# desktop. Sourced by EndToEndFullScreenTests.cpp with:
#   $Q    the program      $OUT  where screenshots and records go
#   $RUN  which start this is (1: full screen and back by the keys; 2: quit
#         from full screen; 3: full screen in scene planning; 4: a new
#         project in a folder whose name is no text)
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

if [ "$RUN" = 4 ]; then
  # A home folder named by bytes that are no UTF-8 (an old disk's Latin-1):
  # the new-project dialog offers it as the place; OK gives one alert, and
  # no project is made.
  ODDHOME="$OUT/$(printf 'd\351j\340')"
  mkdir -p "$ODDHOME"
  HOME="$ODDHOME"; export HOME
  # refusal <n>: New Project, then OK on the place it offers; records the
  # alert's size as alertsize<n>, and closes the alert.
  refusal() {
    focus "$W"
    xdotool key ctrl+n; N=$(window "New Project") || fail 92
    settle "$N"; focus "$N"
    shot "$N" offered$1
    xdotool key Return
    A=""
    for _a in $(seq 100); do
      A=$(xdotool search --onlyvisible --name "^New Project\$" 2>/dev/null | grep -v "^$N\$" | head -1)
      [ -n "$A" ] && break; sleep 0.1
    done
    [ -n "$A" ] || { trace "no alert"; fail 92; }
    settle "$A"; focus "$A"
    shot "$A" refusal$1
    # The alert's size, for a failure to name.
    record alertsize$1 $(geometry "$A" | cut -d' ' -f3-4)
    xdotool key Return
    _gone=no
    for _a in $(seq 100); do
      xdotool search --onlyvisible --name "^New Project\$" 2>/dev/null | grep -qv "^$N\$" || { _gone=yes; break; }
      sleep 0.1
    done
    record alertgone$1 $_gone
  }
  start
  refusal 1
  record projects "$(find "$OUT" -name '*.zvpd' | wc -l)"
  xdotool key Escape
  gone "New Project" || fail 92
  # The session ends here; quitting is the other runs' business.
  kill "$P"
  exit 0
fi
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

if [ "$RUN" = 3 ]; then
  # Scene planning by its key; the same key as in the drawing window puts
  # every other window away and leaves the scene windows, which take part
  # in full screen where they stand; the key again brings the rest back.
  CAMERA="Camera View - Full3.zvpd"
  xdotool key 0
  C=$(window "$CAMERA") || fail 92
  settle "$C"; focus "$C"
  T=$(window "Timeline - .* - Frame 1") || fail 92
  settle "$T"; focus "$C"
  record cameranormal $(geometry "$C")
  record camerawindows "$(visible)"
  shot "$C" cameranormal screen
  xdotool key ctrl+f
  for _f in $(seq 100); do visible | grep -q "Timeline" || break; sleep 0.1; done
  settle "$C"
  record camerafull $(geometry "$C")
  record camerafullwindows "$(visible)"
  shot "$C" camerafullscreen screen
  focus "$C"
  xdotool key ctrl+f
  for _f in $(seq 100); do visible | grep -q "Timeline" && break; sleep 0.1; done
  settle "$C"
  record cameraback $(geometry "$C")
  record camerabackwindows "$(visible)"
  quit
  exit 0
fi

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
