# The timeline window in scene planning as a user meets it, with a window
# manager, by mouse and keys: elements added from the outline's menu, a
# click and a Shift-click selecting a range of layers, the camera's bar
# dragged along its track. Sourced by EndToEndTimelineTests.cpp with:
#   $Q    the program      $OUT  where screenshots and records go
# Exit codes: 90 no start window, 91 the program did not quit, 92 a window
# never came, 93 no window manager, 94 a menu never opened.

. "$DRIVER"
windowmanager

# The window's layout: the button row, then the header; rows of 18 points.
ROW0=54
rowy() { echo $((ROW0 + 18 * $1)); }

start
focus "$W"
xdotool key ctrl+n; window "New Project" >/dev/null || fail 92
xdotool key ctrl+a; xdotool type Timeline; xdotool key Return
D=$(window "Drawing - Timeline.zvpd") || fail 92
settle "$D"
focus "$D"
# Scene planning by its key.
xdotool key 0
C=$(window "Camera View - Timeline.zvpd") || fail 92
settle "$C"
T=$(window "Timeline - .* - Frame 1") || fail 92
settle "$T"
xdotool windowsize "$T" 900 360; settle "$T"
focus "$T"
record timeline $(geometry "$T")
shot "$T" timeline-new

# Two drawing elements from the menu below the rows.
for n in 1 2; do
  xdotool mousemove --window "$T" 120 300; sleep 0.2
  xdotool click 3; sleep 0.5
  xdotool key Down Down Return; sleep 0.5
done
shot "$T" timeline-elements

# A click on the first name, a Shift-click on the third.
xdotool mousemove --window "$T" 90 "$(rowy 0)"; sleep 0.2; xdotool click 1; sleep 0.3
xdotool keydown shift; xdotool mousemove --window "$T" 90 "$(rowy 2)"; sleep 0.2
xdotool click 1; xdotool keyup shift; sleep 0.5
shot "$T" timeline-range

# The camera's bar (the last row, under the three drawings) dragged five
# columns of 13 points.
Y=$(rowy 3)
xdotool mousemove --window "$T" 330 "$Y"; sleep 0.2
xdotool mousedown 1
for dx in 10 20 30 40 50 60 65; do
  xdotool mousemove --window "$T" $((330 + dx)) "$Y"; sleep 0.1
done
shot "$T" timeline-dragging
xdotool mouseup 1; sleep 0.5
shot "$T" timeline-dragged
saved "Camera View - Timeline.zvpd"
quit
