# Cells dragged between the timeline and the exposure sheet in scene
# planning, by mouse, with a window manager as on a desktop: the sheet's
# cells dropped with Option on the timeline's tracks move there; the
# timeline's bar dropped on the sheet is copied, and with Option moved; one
# undo takes back each drag on both sides, in scene planning.
# Sourced by EndToEndDopeSheetTests.cpp with:
#   $Q    the program      $OUT  where projects and screenshots go
# After each step the project is saved and copied to $OUT/<step>.zvpd.
# Exit codes: 90 no start window, 91 the program did not quit, 92 a window
# never came, 93 no window manager, 94 a menu never opened, 95 a save never
# showed in the title.

. "$DRIVER"
# The drags of this session were tuned with their first moves to the left.
DRAG_LEFT=1
windowmanager

PROJECT=Drag
CAMERA="Camera View - Drag.zvpd"
DRAWING="Drawing - Drag.zvpd"
SHEET="Exposure Sheet - Scene-1"
# The sheet's cell <column> <row> (columns 100 wide after the row numbers,
# rows 22 high); the timeline's rows of 18 points under its menu bar and ruler, its
# frames 13 points wide from x 272.
cellx() { echo $((100 + 100 * $1)); }
celly() { echo $((75 + 22 * $1)); }
rowy() { echo $((73 + 18 * $1)); }
framex() { echo $((272 + 13 * $1 + 6)); }

# mode: which mode the program shows, by its canvas windows.
mode() {
  if xdotool search --onlyvisible --name "^$CAMERA\$" >/dev/null 2>&1; then echo planning
  elif xdotool search --onlyvisible --name "^$DRAWING\$" >/dev/null 2>&1; then echo drawing
  else echo none; fi
}

# planning: scene planning by its key, the timeline and the sheet side by
# side ($T and $S).
planning() {
  xdotool key 0
  C=$(window "$CAMERA") || fail 92
  settle "$C"
  T=$(window "Timeline - .* - Frame 1") || fail 92
  S=$(window "$SHEET") || fail 92
  xdotool windowmove "$T" 0 0; xdotool windowsize "$T" 620 360; settle "$T"
  xdotool windowmove "$S" 640 0; xdotool windowsize "$S" 620 700; settle "$S"
}

start
D=$(newproject "$PROJECT") || fail 92
focus "$D"
planning

# A second drawing element from the timeline's menu: the outline lists
# Drawing 2, Drawing and the camera; the sheet Drawing 2 then Drawing.
focus "$T"
xdotool mousemove --window "$T" 120 300; answered
xdotool click 3; popup >/dev/null || fail 94
xdotool key Down Down Return; nopopup
# Drawings 1 to 4 typed into Drawing's first four cells.
focus "$S"
for r in 0 1 2 3; do
  xdotool mousemove --window "$S" "$(cellx 1)" "$(celly $r)" click --repeat 2 --delay 80 1
  answered
  xdotool type "$((r + 1))"; xdotool key Return
  answered
done
step "$CAMERA" typed

# The four cells selected in the sheet and dropped with Option on Drawing 2's
# track at frame 9: a move.
xdotool mousemove --window "$S" "$(cellx 1)" "$(celly 0)" click 1; answered
xdotool keydown shift; xdotool mousemove --window "$S" "$(cellx 1)" "$(celly 3)" click 1; xdotool keyup shift
answered
drag "$S" "$(cellx 1)" "$(celly 1)" "$T" "$(framex 8)" "$(rowy 0)" alt sheet-dragging
shot "$S" sheet-moved
step "$CAMERA" moved

# One undo takes the move back on both sides, in scene planning where the
# move was made.
focus "$S"
xdotool key ctrl+z
step "$CAMERA" moveundone
record undomode1 "$(mode)"

# Drawing's bar on the timeline dropped on Drawing 2's seventh cell in the
# sheet: a copy.
focus "$T"
drag "$T" "$(framex 1)" "$(rowy 1)" "$S" "$(cellx 0)" "$(celly 6)" "" timeline-dragging
shot "$S" sheet-copied
step "$CAMERA" copied

focus "$S"
xdotool key ctrl+z
step "$CAMERA" copyundone
record undomode2 "$(mode)"

# The same bar dropped with Option: a move, Drawing's cells leave the
# timeline, and one undo brings both back.
focus "$T"
drag "$T" "$(framex 1)" "$(rowy 1)" "$S" "$(cellx 0)" "$(celly 6)" alt timeline-moving
shot "$S" sheet-timeline-moved
shot "$T" timeline-moved
step "$CAMERA" timelinemoved

focus "$S"
xdotool key ctrl+z
step "$CAMERA" timelinemoveundone
record undomode3 "$(mode)"
quit
