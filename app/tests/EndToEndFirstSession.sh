# A new user's first session, driven by keys and mouse only, with a window
# manager as on a desktop. Sourced by EndToEndFirstSessionTests.cpp with:
#   $Q     the program          $OUT  where screenshots and records go
#   $RUN   which start this is  (1: the whole session; 2, 3, 4: start, open, quit)
# Every record is a line of $OUT/record: "<name> <value...>".
# Exit codes: 90 no start window, 91 the program did not quit, 92 a window
# never came, 93 no window manager, 94 a menu never came, 95 an edit or a
# save never showed in the title.

. "$DRIVER"
windowmanager

start
record "start$RUN" $(geometry "$W")

if [ "$RUN" != 1 ]; then
  focus "$W"
  xdotool key ctrl+o; window Open >/dev/null || fail 92
  xdotool type "$OUT/First.zvpd"; xdotool key Return
  D=$(window "Drawing - First.zvpd") || fail 92
  arranged "$D"
  settle "$D"
  record "drawing$RUN" $(geometry "$D")
  shot "$D" "reopened$RUN"
  quit
  exit 0
fi

# New project.
focus "$W"
xdotool key ctrl+n; window "New Project" >/dev/null || fail 92
xdotool key ctrl+a; xdotool type First; xdotool key Return
D=$(window "Drawing - First.zvpd") || fail 92
arranged "$D"
settle "$D"
record drawing1 $(geometry "$D")
# The canvas lies below the menu bar and the toolbar, above the scroll bar.
set -- $(geometry "$D")
CANVAS_W=$3; CANVAS_TOP=80; CANVAS_H=$(($4 - 80 - 20))
focus "$D"

# Three pencil strokes: one through the centre, two in the corners; a square
# whose stroke ends exactly on its start; paint inside the square.
pencil
stroke "$D" -60 0 -20 0 20 0 60 0
titled "Drawing - First.zvpd" '\*' || fail 95
stroke "$D" -260 -200 -230 -190 -200 -180 -180 -170
stroke "$D" 180 170 200 180 230 190 260 200
stroke "$D" 60 -180 110 -180 160 -180 160 -130 160 -80 110 -80 60 -80 60 -130 60 -180
xdotool key 3
capture "$D" "$OUT/.before.ppm"
xdotool mousemove --window "$D" $((CANVAS_W / 2 + 110)) $((CANVAS_TOP + CANVAS_H / 2 - 130)) click 1
drawn "$D" "$OUT/.before.ppm"
record canvas "$CANVAS_W" "$CANVAS_TOP" "$CANVAS_H"
shot "$D" drawn

# A menu closed with Escape leaves the tools working: the pencil key, then a
# stroke (with the paint tool still chosen, the drag would draw nothing).
xdotool mousemove --window "$D" 140 8 click 1
popup >/dev/null || fail 94
xdotool key Escape
nopopup || fail 94
xdotool mousemove --window "$D" 200 200
pencil
stroke "$D" -100 150 -60 150 -20 150
saved "Drawing - First.zvpd"

# Scene mode and back, three times: by the keys, then by the mode button of
# an inactive window (it acts on the first click), then by the keys again.
for round in 1 2 3; do
  xdotool key ctrl+2
  C=$(window "Camera View - First.zvpd") || fail 92
  settle "$C"
  shot "$C" "camera$round"
  if [ "$round" = 2 ]; then
    S=$(window "Side View - First.zvpd") || fail 92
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
  D=$(window "Drawing - First.zvpd") || fail 92
  settle "$D"
  focus "$D"
  shot "$D" "drawing$round"
done

# Close and open the project twice.
for round in 1 2; do
  xdotool key ctrl+w
  gone "Drawing - First.zvpd"
  focus "$W"
  xdotool key ctrl+o; window Open >/dev/null || fail 92
  xdotool type "$OUT/First.zvpd"; xdotool key Return
  D=$(window "Drawing - First.zvpd") || fail 92
  arranged "$D"
  settle "$D"
  focus "$D"
  shot "$D" "open$round"
done

record closed-start $(geometry "$W")
record closed-drawing $(geometry "$D")
quit
