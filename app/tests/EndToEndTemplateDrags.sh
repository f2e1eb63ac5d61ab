# The template window's drags by mouse, with a window manager as on a
# desktop, in scene planning with the timeline, the exposure sheet and the
# template window side by side: a template dropped on the timeline's
# tracks and on the sheet's cells, the outline's two layers dropped on the
# project's catalog and renamed, a template moved between catalogs, the
# move undone, then copied with Alt, the project saved and each catalog
# listed entry by entry; then a drag held still over a catalog, and held
# still against the left edge of a narrow window. The title of the
# template window names the path of its selection and is recorded.
# Sourced by EndToEndDopeSheetTests.cpp with:
#   $Q    the program      $OUT  where projects and screenshots go
#   $LIBRARY  the global template folder (catalogs Walks and Runs, the
#             template Walks/walk.zvx)
# After a step the project is saved and copied to $OUT/<step>.zvpd.
# Exit codes: 90 no start window, 91 the program did not quit, 92 a window
# never came, 93 no window manager, 94 a menu never opened, 95 a save never
# showed in the title.

. "$DRIVER"
windowmanager

PROJECT=Drag
CAMERA="Camera View - Drag.zvpd"
DRAWING="Drawing - Drag.zvpd"
SHEET="Exposure Sheet - Scene-1"

# arrange: the timeline top left, the sheet top right, the template window
# under the timeline, wide enough for five columns, the camera view beside
# it; the palettes that open with the project out of the way.
arrange() {
  xdotool windowmove "$T" 0 0; xdotool windowsize "$T" 620 330; settle "$T"
  xdotool windowmove "$S" 640 0; xdotool windowsize "$S" 640 400; settle "$S"
  xdotool windowmove "$C" 860 440; xdotool windowsize "$C" 420 560; settle "$C"
  for _p in Colors Properties; do
    _id=$(xdotool search --onlyvisible --name "^$_p\$" 2>/dev/null | head -1)
    [ -n "$_id" ] && xdotool windowminimize "$_id"
  done
  # The drawing tools' palette, a column one button wide.
  _id=$(palette 31) && xdotool windowmove "$_id" 1240 700
  [ -n "$B" ] && { xdotool windowmove "$B" 0 440; xdotool windowsize "$B" 840 560; settle "$B"; }
}

start
D=$(newproject "$PROJECT") || fail 92
focus "$D"
xdotool key 0
C=$(window "$CAMERA") || fail 92
settle "$C"
T=$(window "Timeline - .* - Frame 1") || fail 92
S=$(window "$SHEET") || fail 92
arrange
# A second drawing element from the timeline's menu: the outline lists
# Drawing 2, Drawing and the camera, the sheet Drawing 2 then Drawing.
focus "$T"
xdotool mousemove --window "$T" 120 300; answered
xdotool click 3; popup >/dev/null || fail 94
xdotool key Down Down Return; nopopup
step "$CAMERA" elements

# Window > Templates from the camera view's bar, by the mouse.
templatesmenu "$C"
B=$(window "Templates") || fail 92
arrange
focus "$B"
shot "$B" browser-open screen

# The browser's cell <column> <row>: five columns 167 wide, rows 18 high
# under the window's menu bar.
colx() { echo $((40 + 167 * $1)); }
celly() { echo $((29 + 18 * $1)); }
# The timeline's rows of 18 points under its menu bar and ruler, its frames 13 points
# wide from x 272; the sheet's cells 100 wide after the row numbers, rows
# 22 high.
rowy() { echo $((73 + 18 * $1)); }
framex() { echo $((272 + 13 * $1 + 6)); }
sheetx() { echo $((100 + 100 * $1)); }
sheety() { echo $((75 + 22 * $1)); }
# click <window> <x> <y>
click() { xdotool mousemove --window "$1" "$2" "$3"; answered; xdotool click 1; answered; }

# title <name>: records the template window's title (the path of its
# selection) as <name>.
title() { record "$1" "$(xdotool getwindowname "$B")"; }
# walks: Global, then its catalog Walks, shown: walk.zvx in the third
# column. The catalogs come in the folder's order: the title names the one
# selected, and sets $WALKS and $RUNS, their rows.
walks() {
  click "$B" "$(colx 0)" "$(celly 1)"
  click "$B" "$(colx 1)" "$(celly 0)"
  case "$(xdotool getwindowname "$B")" in
    *Walks) WALKS=0; RUNS=1 ;;
    *) WALKS=1; RUNS=0; click "$B" "$(colx 1)" "$(celly 1)" ;;
  esac
}
# listed <root row> <catalog row or ""> <name>: each entry of that catalog
# selected in turn, its path recorded as <name>0, <name>1, ... from the
# title, until a row holds nothing.
listed() {
  click "$B" "$(colx 0)" "$(celly "$1")"
  _c=1
  [ -n "$2" ] && { click "$B" "$(colx 1)" "$(celly "$2")"; _c=2; }
  for _r in 0 1 2 3 4; do
    click "$B" "$(colx $_c)" "$(celly $_r)"
    title "$3$_r"
  done
}

# ---- 1: walk.zvx dropped on Drawing 2's track at frame 12 ----
walks
shot "$B" browser-walks screen
drag "$B" "$(colx 2)" "$(celly 0)" "$T" "$(framex 11)" "$(rowy 0)" "" timeline-dragging
shot "$T" timeline-dropped screen
step "$CAMERA" timeline

# ---- 2: walk.zvx dropped on Drawing 2's fifth cell in the sheet ----
walks
drag "$B" "$(colx 2)" "$(celly 0)" "$S" "$(sheetx 0)" "$(sheety 4)" "" sheet-dragging
shot "$S" sheet-dropped screen
step "$CAMERA" sheet

# ---- 3: both drawing layers of the outline dropped on the Local root ----
focus "$T"
click "$T" 90 "$(rowy 0)"
xdotool keydown shift; click "$T" 90 "$(rowy 1)"; xdotool keyup shift
shot "$T" outline-selected screen
drag "$T" 90 "$(rowy 0)" "$B" "$(colx 0)" "$(celly 0)" "" outline-dragging
shot "$B" outline-dropped screen
title newtemplate
xdotool type Pair; xdotool key Return; answered
title renamed
shot "$B" outline-renamed screen

# ---- 4: walk.zvx moved to Runs, the move undone, then copied with Alt ----
walks
drag "$B" "$(colx 2)" "$(celly 0)" "$B" "$(colx 1)" "$(celly "$RUNS")" "" move-dragging
title moved
click "$B" "$(colx 2)" "$(celly 0)"
title movedentry
shot "$B" moved screen
editmenu "$C" editmenu-moved
focus "$C"; xdotool key ctrl+z; answered
walks
click "$B" "$(colx 2)" "$(celly 0)"
title moveundone
walks
drag "$B" "$(colx 2)" "$(celly 0)" "$B" "$(colx 1)" "$(celly "$RUNS")" alt copy-dragging
title copied
shot "$B" copied screen
# The copy is offered for renaming: its name is kept.
xdotool key Escape; answered
editmenu "$C" editmenu-copied

# ---- 5: saved; what the browser lists, to be compared with the disk ----
step "$CAMERA" saved
listed 0 "" local
walks
listed 1 "$WALKS" walks
listed 1 "$RUNS" runs

# ---- 6: a drag resting on a catalog; near the left edge ----
# hold <from window> <x> <y>: a press and moves until the drag has started.
hold() {
  xdotool windowraise "$1"
  xdotool mousemove --window "$1" "$2" "$3"; answered
  xdotool mousedown 1
  for _d in 3 6 10 16; do xdotool mousemove --window "$1" $(($2 + _d)) $(($3 + _d)); sleep 0.1; done
}
# letgo: the drag given up with Escape, the button released.
letgo() { xdotool key Escape; answered; xdotool mouseup 1; answered; }
# now: seconds since the epoch, with fractions.
now() { date +%s.%N; }
# since <start>: seconds from <start> to now, to a hundredth.
since() { echo "$(now) $1" | awk '{ printf "%.2f", $1 - $2 }'; }

# walk.zvx held over Runs, the pointer still: the title names the
# selection, Global/Walks until the catalog under the pointer opens.
walks
hold "$B" "$(colx 2)" "$(celly 0)"
xdotool mousemove --window "$B" "$(colx 1)" "$(celly "$RUNS")"
_t=$(now)
title restearly
shot "$B" rest-early screen
for _w in $(seq 50); do
  case "$(xdotool getwindowname "$B")" in *Runs) break ;; esac
  sleep 0.1
done
record restopened "$(since "$_t")"
title restopen
shot "$B" rest-open screen
letgo

# Narrow, two columns show: Global/Walks/walk.zvx and its information make
# four, the view scrolled to the last two. walk.zvx held against the left
# edge, the pointer still: the columns scroll back one at a time. The first
# visible column's top rows are captured until they have held still for
# three seconds; each new picture is kept as edge-<n> with the time its
# capture ended, and edge-<n>-after holds when the last capture that did not
# show it began: the change came between the two, however late a busy
# machine let the captures run.
xdotool windowsize "$B" 420 560; settle "$B"
colx() { echo $((40 + 209 * $1)); }
walks
click "$B" "$(colx 1)" "$(celly 0)"
shot "$B" edge-start screen
hold "$B" "$(colx 0)" "$(celly 0)"
xdotool mousemove --window "$B" 4 300
_t=$(now); _n=0; _last=""; _held=$(now); _before=0
while [ "$(since "$_held" | cut -d. -f1)" -lt 3 ] && [ "$(since "$_t" | cut -d. -f1)" -lt 15 ]; do
  _start=$(since "$_t")
  capture "$B" "$OUT/.edge.ppm" screen
  _sum=$(convert "$OUT/.edge.ppm" -crop 190x50+2+20 +repage -depth 8 rgb:- | md5sum | cut -d' ' -f1)
  if [ "$_sum" != "$_last" ]; then
    _n=$((_n + 1)); _last=$_sum; _held=$(now)
    cp "$OUT/.edge.ppm" "$OUT/edge-$_n.ppm"
    record "edge$_n" "$(since "$_t")"
    record "edge${_n}after" "$_before"
  fi
  _before=$_start
  sleep 0.1
done
rm -f "$OUT/.edge.ppm"
record edges "$_n"
letgo
quit
