# The exposure sheet as an animator uses it, driven through its menus, its
# contextual menus, its keys and its dialogs, with a window manager as on a
# desktop. Sourced by EndToEndDopeSheetTests.cpp with:
#   $Q     the program          $OUT  where screenshots, copies and records go
#   $SOUND a WAV file to import
# After each step the project is saved and copied to $OUT/<step>.zvpd, and
# the Edit menu is captured as $OUT/undo-<nn>-<step>.ppm (its first row
# names the step to undo); $OUT/undotitles.ppm shows them all in order.
# Exit codes: 90 no start window, 91 the program did not quit, 92 a window
# never came, 93 no window manager, 94 a menu never opened, 95 an edit or a
# save never showed in the title, 96 a dialog did not take its input.

. "$DRIVER"
windowmanager

DOC="Drawing - Sheet.zvpd"
SHEET="Exposure Sheet - Scene-1"

# The sheet's places, from its top left: the menu bar's titles, the buttons
# above the grid, the column headers, and the middle of cell <column> <row>
# (columns 100 wide after the row numbers, rows 22 high).
EDIT_X=55; ELEMENT_X=195; BAR_Y=10
THUMBNAILS_X=97; LIST_X=517; LIGHT_TABLE_X=595; BUTTON_Y=33
HEADER_Y=56
cellx() { echo $((100 + 100 * $1)); }
celly() { echo $((75 + 22 * $1)); }

# rightmost <count>: once at least <count> menus of the program are open,
# "x y width height" of the rightmost one (a submenu opens to the right of
# its menu). Waited for up to half a minute: on a machine busy with other
# tests a menu can take many seconds to map.
rightmost() {
  for _r in $(seq 300); do
    _all=$(xdotool search --onlyvisible --class Quenlo 2>/dev/null | while read -r _w; do
             xwininfo -id "$_w" 2>/dev/null | grep -q "Override Redirect State: yes" && geometry "$_w"; done |
           sort -n)
    if [ "$(printf '%s\n' "$_all" | grep -c .)" -ge "$1" ]; then
      printf '%s\n' "$_all" | tail -1
      return 0
    fi
    sleep 0.1
  done
  trace "no menu came"
  return 1
}
# rowy <menu top> <row> <lines>: the middle of a menu's row: rows are 22
# high below a 10-pixel edge, and each dividing line above it adds 2.
rowy() { echo $(($1 + 10 + 22 * $2 + 2 * $3)); }
# point <count> <row> <lines>: the pointer on that row of the rightmost of
# <count> open menus; coming from the left at the row's height first, so
# that a submenu stays open on the way.
point() {
  _g=$(rightmost "$1") || fail 94
  set -- $_g "$2" "$3"
  _y=$(rowy "$2" "$5" "$6")
  xdotool mousemove "$(($1 + 30))" "$(($2 + 11))"; answered
  xdotool mousemove "$(($1 + 40))" "$_y"; answered
}
# choose <count> <row> <lines>: clicks that row; the menus close.
choose() {
  point "$@"
  xdotool click 1
  nopopup || fail 94
}
# barmenu <x>: opens the sheet's menu-bar menu whose title is at <x>.
barmenu() {
  xdotool mousemove --window "$S" "$1" "$BAR_Y" click 1
  rightmost 1 >/dev/null || fail 94
}
# cellmenu <column> <row>: the contextual menu of that cell.
cellmenu() {
  xdotool mousemove --window "$S" "$(cellx "$1")" "$(celly "$2")" click 3
  rightmost 1 >/dev/null || fail 94
}
headermenu() {
  xdotool mousemove --window "$S" "$(cellx "$1")" "$HEADER_Y" click 3
  rightmost 1 >/dev/null || fail 94
}
select_cell() {
  xdotool mousemove --window "$S" "$(cellx "$1")" "$(celly "$2")" click 1
  answered
}
# typecell <column> <row> <text>: a double click opens the cell's editor.
typecell() {
  xdotool mousemove --window "$S" "$(cellx "$1")" "$(celly "$2")" click --repeat 2 --delay 80 1
  answered
  xdotool type "$3"; xdotool key Return
  answered
}
# editmenu <name>: the Edit menu's first rows as $OUT/undo-<nn>-<name>.ppm,
# numbered in the order of the steps.
UNDOS=0
editmenu() {
  UNDOS=$((UNDOS + 1))
  barmenu "$EDIT_X"
  _g=$(rightmost 1) || fail 94
  set -- "$1" $_g
  answered
  timeout 20 import -window root -crop "$4x50+$2+$3" +repage -depth 8 "$OUT/undo-$(printf %02d "$UNDOS")-$1.ppm" 2>>"$OUT/trace"
  xdotool key Escape
  nopopup || fail 94
}
# step <name>: once the edit shows, saves, keeps a copy of the project
# folder as $OUT/<name>.zvpd and captures the Edit menu.
step() {
  saved "$DOC"
  cp -r "$OUT/Sheet.zvpd" "$OUT/$1.zvpd"
  editmenu "$1"
}
# dialog <title>: the dialog's window, waited for and settled.
dialog() {
  _d=$(window "$1") || fail 92
  settle "$_d"
  echo "$_d"
}
# pixel <file> <x> <y>: "r,g,b" of the capture at that point.
pixel() { convert "$1" -format "%[fx:int(255*p{$2,$3}.r)],%[fx:int(255*p{$2,$3}.g)],%[fx:int(255*p{$2,$3}.b)]" info:; }

start
focus "$W"
xdotool key ctrl+n; window "New Project" >/dev/null || fail 92
xdotool key ctrl+a; xdotool type Sheet; xdotool key Return
D=$(window "$DOC") || fail 92
arranged "$D"
S=$(window "$SHEET") || fail 92
settle "$S"
focus "$S"
shot "$S" first

# Add Elements from the Element menu: a number out of range with no name
# is refused for the number first, then a name the scene has, then "Walk"
# goes in.
barmenu "$ELEMENT_X"
choose 1 5 2
A=$(dialog "Add Elements")
xdotool mousemove --window "$A" 190 87 click --repeat 3 1; xdotool key ctrl+a; xdotool type 0
xdotool mousemove --window "$A" 205 127 click --repeat 3 1; xdotool key ctrl+a BackSpace Return
R=$(dialog "Number Out of Range"); record alert1 "Number Out of Range"
xdotool key Return; gone "Number Out of Range" || fail 96
xdotool mousemove --window "$A" 190 87 click --repeat 3 1; xdotool key ctrl+a; xdotool type 1
xdotool mousemove --window "$A" 205 127 click 1; xdotool key ctrl+a; xdotool type Drawing; xdotool key Return
R=$(dialog "Rename Element"); record alert2 "Rename Element"
xdotool key Return; gone "Rename Element" || fail 96
xdotool mousemove --window "$A" 205 127 click 1; xdotool key ctrl+a; xdotool type Walk; xdotool key Return
gone "Add Elements" || fail 96
step added
shot "$S" added

# New Element > Drawing Element from the menu: "Drawing 2" at the current
# column.
barmenu "$ELEMENT_X"
point 1 6 2
choose 2 0 0
step newelement

# Drawing names typed into its cells.
typecell 0 0 1
typecell 0 1 1
typecell 0 2 2
step typed
shot "$S" typed

# Exposure 2 from the menu on the third cell.
select_cell 0 2
barmenu "$ELEMENT_X"
choose 1 18 4
step exposure

# Three named cells inserted through the dialog at the fifth row.
select_cell 0 4
barmenu "$ELEMENT_X"
choose 1 15 4
C=$(dialog "Insert Cells")
xdotool key ctrl+a; xdotool type 3; xdotool key Return
gone "Insert Cells" || fail 96
step inserted

# The fifth drawing locked by its key; the item's title flips.
select_cell 0 4
barmenu "$ELEMENT_X"
answered; capture "$S" "$OUT/lockitem-before.ppm" screen; xdotool key Escape; nopopup || fail 94
xdotool key alt+l
step locked
barmenu "$ELEMENT_X"
answered; shot "$S" lockitem screen; xdotool key Escape; nopopup || fail 94

# A note on the sixth cell, and its tool tip under the pointer.
select_cell 0 5
xdotool key alt+n
N=$(dialog "Note")
xdotool type "Blink here"
set -- $(geometry "$N")
xdotool mousemove --window "$N" $(($3 - 52)) $(($4 - 23)) click 1
gone "Note" || fail 96
step noted
xdotool mousemove --window "$S" 30 400; answered
xdotool mousemove --window "$S" "$(cellx 0)" "$(celly 5)"
T=$(rightmost 1) && record tooltip yes
answered
shot "$S" tooltip screen
xdotool mousemove --window "$S" 30 400
nopopup || fail 94

# "Drawing 2" sent to the back from its header's menu.
headermenu 0
point 1 9 2
choose 2 3 0
step toback

# All others hidden from the first column's header, then all shown.
headermenu 0
choose 1 7 2
step hidden
shot "$S" hidden
headermenu 0
choose 1 8 2
step shown

# A sound element from the menu, and a sound imported from its cell's menu.
barmenu "$ELEMENT_X"
point 1 6 2
choose 2 2 0
step soundelement
cellmenu 0 0
choose 1 0 0
O=$(dialog Open)
xdotool type "$SOUND"; xdotool key Return
gone Open || fail 96
step sound

# Edit Sound from the cell's menu opens the sound-level editor; Escape
# leaves it without a change.
cellmenu 0 1
choose 1 2 0
E=$(window "Edit Sound Levels") && record editsound yes
settle "$E"
shot "$E" editsound
xdotool key Escape
gone "Edit Sound Levels" || fail 96

# Thumbnails on: the wave form; off again.
xdotool mousemove --window "$S" "$THUMBNAILS_X" "$BUTTON_Y" click 1
answered
shot "$S" waveform
apart
xdotool mousemove --window "$S" "$THUMBNAILS_X" "$BUTTON_Y" click 1
answered

# A double click on a sound cell selects the whole sound: a cell far down
# the sound shows selected, the cell beside it does not.
select_cell 1 0
xdotool mousemove --window "$S" "$(cellx 0)" "$(celly 1)" click --repeat 2 --delay 80 1
answered
xdotool mousemove --window "$S" 30 400
answered
shot "$S" soundselected
record soundcell "$(pixel "$OUT/soundselected.ppm" 70 "$(celly 20)")"
record besidecell "$(pixel "$OUT/soundselected.ppm" 170 "$(celly 20)")"

# Lip-sync from the sound cell's menu, then mouth B on the third frame.
select_cell 0 2
cellmenu 0 2
choose 1 13 4
answered
shot "$S" lipsync
select_cell 0 2
cellmenu 0 2
point 1 15 4
choose 2 1 0
answered
shot "$S" mouth
titled "$DOC" '\*' && record mouthmarked yes
xdotool key ctrl+s
titled "$DOC" '' || fail 95
cp -r "$OUT/Sheet.zvpd" "$OUT/mouth.zvpd"

# The undo titles of the steps in order, as one picture to look at.
convert "$OUT"/undo-*.ppm -append "$OUT/undotitles.ppm" 2>>"$OUT/trace"

# The sheet as it is saved, from its first cell; then again after a quit
# and an open.
select_cell 0 0
xdotool mousemove --window "$S" 30 400
shot "$S" beforequit
quit

start
focus "$W"
xdotool key ctrl+o; window Open >/dev/null || fail 92
xdotool type "$OUT/Sheet.zvpd"; xdotool key Return
D=$(window "$DOC") || fail 92
arranged "$D"
S=$(window "$SHEET") || fail 92
settle "$S"
focus "$S"
xdotool mousemove --window "$S" 30 400
shot "$S" reopened
record reopened "$(compare -metric AE -fuzz 5% "$OUT/beforequit.ppm" "$OUT/reopened.ppm" null: 2>&1)"

# Each drawer in turn; the buttons keep their places from the right edge
# as a drawer widens the window.
drawerbutton() {
  set -- "$1" $(geometry "$S")
  xdotool mousemove --window "$S" $(($4 - $1)) "$BUTTON_Y" click 1
  answered
  settle "$S"
}
drawerbutton $((640 - LIST_X))
shot "$S" elementdrawer
drawerbutton $((640 - LIGHT_TABLE_X))
shot "$S" lighttabledrawer
quit
