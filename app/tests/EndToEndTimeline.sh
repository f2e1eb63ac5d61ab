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
# Rows start under the menu bar (19), the buttons and the ruler.
ROW0=73
rowy() { echo $((ROW0 + 18 * $1)); }

start
focus "$W"
xdotool key ctrl+n; window "New Project" >/dev/null || fail 92
xdotool key ctrl+a; xdotool type Timeline; xdotool key Return
D=$(window "Drawing - Timeline.zvpd") || fail 92
arranged "$D"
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
  xdotool mousemove --window "$T" 120 300; answered
  xdotool click 3; answered
  xdotool key Down Down Return; answered
  apart
done
shot "$T" timeline-elements

# A click on the first name, a Shift-click on the third.
xdotool mousemove --window "$T" 90 "$(rowy 0)"; answered; xdotool click 1; answered
xdotool keydown shift; xdotool mousemove --window "$T" 90 "$(rowy 2)"; answered
xdotool click 1; xdotool keyup shift; answered
shot "$T" timeline-range

# The camera's bar (the last row, under the three drawings) dragged five
# columns of 13 points.
Y=$(rowy 3)
xdotool mousemove --window "$T" 330 "$Y"; answered
xdotool mousedown 1
for dx in 10 20 30 40 50 60 65; do
  xdotool mousemove --window "$T" $((330 + dx)) "$Y"; sleep 0.1
done
shot "$T" timeline-dragging
xdotool mouseup 1; answered
shot "$T" timeline-dragged

editmenu "$C" editmenu-dragged

# The same step by the bar's own menu: its start frame typed in its dialog.
focus "$T"
xdotool mousemove --window "$T" 400 "$Y"; answered
xdotool click 3; popup >/dev/null || fail 94
xdotool key Down Return
B=$(window "Bar Start Frame") || fail 92
focus "$B"
xdotool type 9; xdotool key Return
gone "Bar Start Frame" || fail 92
shot "$T" timeline-typed
editmenu "$C" editmenu-typed

# One undo puts the bar back where the drag found it.
focus "$T"
xdotool key ctrl+z; answered
xdotool key ctrl+z; answered
shot "$T" timeline-undone

# The ruler dragged from the first frame: the current frame follows, and the
# window's title with it.
RULERY=$((ROW0 - 18))
focus "$T"
xdotool mousemove --window "$T" 305 "$RULERY"; answered
xdotool mousedown 1
for dx in 10 20 30 40 50 60; do
  xdotool mousemove --window "$T" $((305 + dx)) "$RULERY"; sleep 0.1
done
xdotool mouseup 1; answered
F=$(window "Timeline - .* - Frame ([2-9]|[1-9][0-9]+)") || fail 92
record frame "$(xdotool getwindowname "$F")"
shot "$T" timeline-ruler
# The scene's current frame moved with it: the camera view's previous-frame
# button steps back from there, and the timeline's title follows.
FRAME=$(xdotool getwindowname "$F" | sed 's/.* - Frame //')
focus "$C"
xdotool mousemove --window "$C" 141 38 click 1
window "Timeline - .* - Frame $((FRAME - 1))" >/dev/null || fail 92
record stepped "$((FRAME - 1))"
focus "$T"

# The eye over the boxes: a click hides all, a second shows all again.
xdotool mousemove --window "$T" 11 "$RULERY"; answered
xdotool click 1; answered
shot "$T" timeline-hidden
apart
xdotool click 1; answered
shot "$T" timeline-shown

# A peg from the menu below the rows.
xdotool mousemove --window "$T" 120 300; answered
xdotool click 3; answered
xdotool key Down Down Down Down Down Return; answered
shot "$T" timeline-peg

# The peg's end edge (its bar of ten columns in the first row) dragged five
# columns further with Control held: the bar grows, its loop does not.
PEGY=$(rowy 0)
xdotool mousemove --window "$T" 401 "$PEGY"; answered
xdotool keydown ctrl; answered
xdotool mousedown 1
for dx in 10 20 30 40 50 60 65; do
  xdotool mousemove --window "$T" $((401 + dx)) "$PEGY"; sleep 0.1
done
xdotool mouseup 1; answered
xdotool keyup ctrl; answered
# Away from the bars, so that no cursor or hover is in the picture.
xdotool mousemove --window "$T" 600 300; answered
shot "$T" timeline-peglonger

# The second tracks pane, the last item of the menu under the outline's rows.
xdotool mousemove --window "$T" 120 300; answered
xdotool click 3; popup >/dev/null || fail 94
xdotool key Up Return; nopopup
xdotool mousemove --window "$T" 600 300; answered
shot "$T" timeline-twopanes

saved "Camera View - Timeline.zvpd"
quit
