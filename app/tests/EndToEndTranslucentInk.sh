# A half-transparent ink drawn with the pencil in the drawing window, as a
# user does it, with a window manager: the project (written by the test as
# $OUT/Ink.zvpd) holds a band of that ink; the dropper on the palette picks
# it up from the band, and the pencil draws a zigzag with sharp turns.
# Sourced by EndToEndDrawingTests.cpp with $Q, $OUT (see the driver).
# Records: "canvas <width> <top> <height>". Screenshots: band.ppm at the start,
# zoomed.ppm before the zigzag, zigzag.ppm after. Exit codes as the driver's.

. "$DRIVER"
windowmanager
start
focus "$W"

xdotool key ctrl+o; window Open >/dev/null || fail 92
xdotool type "$OUT/Ink.zvpd"; xdotool key Return
D=$(window "Drawing - Ink.zvpd") || fail 92
arranged "$D"
settle "$D"
set -- $(geometry "$D")
CANVAS_W=$3; CANVAS_TOP=80; CANVAS_H=$(($4 - 80 - 20))
record canvas "$CANVAS_W" "$CANVAS_TOP" "$CANVAS_H"
focus "$D"
T=$(palette 31) || fail 94
settle "$T"
xdotool mousemove --window "$D" 5 $((CANVAS_TOP + 5))
shot "$D" band screen

# The dropper (the palette's thirteenth button, after two gaps) on the band.
xdotool mousemove --window "$T" 15 $(( $(buttony 12 2) + 4 )); answered
xdotool mousemove --window "$T" 15 "$(buttony 12 2)"; answered
xdotool click 1
chosen 12 2 || trace "the dropper was never shown as chosen"
# The drawing window takes the keyboard back first; on a busy machine a click
# that arrives while the focus moves can be lost, and a second pick of the
# same colour changes nothing, so the band is clicked twice.
focus "$D"
xdotool mousemove --window "$D" $((CANVAS_W / 2 + BAND_X)) $((CANVAS_TOP + CANVAS_H / 2 + BAND_Y)); answered
xdotool click 1; answered
apart
xdotool click 1; answered

# Zoomed in four times (the toolbar's magnifier), so that the pencil's line is
# wide on the screen; the picture before drawing is the paper to compare.
focus "$D"
for _z in 1 2 3 4; do
  capture "$D" "$OUT/.zoom.ppm"
  xdotool mousemove --window "$D" 336 38 click 1
  drawn "$D" "$OUT/.zoom.ppm"
  apart
done
rm -f "$OUT/.zoom.ppm"
xdotool mousemove --window "$D" 5 $((CANVAS_TOP + 5))
shot "$D" zoomed screen

# The pencil, and a zigzag of sharp turns in the lower half.
pencil || fail 94
stroke "$D" -200 100 -150 20 -100 100 -50 20 0 100 50 20 100 100 150 20 200 100 || fail 95
xdotool mousemove --window "$D" 5 $((CANVAS_TOP + 5))
shot "$D" zigzag screen
saved "Drawing - Ink.zvpd"
quit
