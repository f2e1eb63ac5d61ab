# The property bar in scene planning as a user meets it, with a window
# manager, by mouse and keys: shown empty when the mode starts, then the
# drawing's and the camera's tabs as rows of the timeline are clicked, and a
# position typed into the camera's tab. Sourced by EndToEndPropertyBarTests.cpp
# with:
#   $Q    the program      $OUT  where screenshots and records go
# Exit codes: 90 no start window, 91 the program did not quit, 92 a window
# never came, 93 no window manager.

. "$DRIVER"
windowmanager

# The timeline's rows of 18 points below its button row.
rowy() { echo $((73 + 18 * $1)); }

start
focus "$W"
xdotool key ctrl+n; window "New Project" >/dev/null || fail 92
xdotool key ctrl+a; xdotool type Bar; xdotool key Return
D=$(window "Drawing - Bar.zvpd") || fail 92
arranged "$D"
settle "$D"
focus "$D"
xdotool key 0
C=$(window "Camera View - Bar.zvpd") || fail 92
settle "$C"
B=$(window "Properties") || fail 92
settle "$B"
record empty $(geometry "$B")
shot "$B" bar-empty
T=$(window "Timeline - .* - Frame 1") || fail 92
settle "$T"
xdotool windowsize "$T" 900 360; settle "$T"

# The drawing's row, then the camera's (the last row).
focus "$T"
xdotool mousemove --window "$T" 90 "$(rowy 0)"; answered; xdotool click 1; answered
settle "$B"
record drawing $(geometry "$B")
shot "$B" bar-drawing
xdotool mousemove --window "$T" 90 "$(rowy 1)"; answered; xdotool click 1; answered
settle "$B"
record camera $(geometry "$B")
shot "$B" bar-camera

# 20000 typed into the east-west field (the third row of the tab) shows the
# limit.
focus "$B"
xdotool mousemove --window "$B" 150 84; answered; xdotool click --repeat 3 1; answered
xdotool key ctrl+a; xdotool type 20000; xdotool key Return; answered
shot "$B" bar-camera-typed
# Saved from the camera view, whose menus the key reaches.
focus "$C"
saved "Camera View - Bar.zvpd"
quit
