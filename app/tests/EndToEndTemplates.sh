# The template window in the built program, with a window manager as on a
# desktop, over the global folder $OUT/Library the test wrote and the
# preferences name, in two starts of the program. The first: the window
# from the Window menu, a catalog opened by a click, a template renamed in
# place and its undo, the key table, both roots with a thumbnail, an import
# through the panel, the context menu's items for a root, a catalog and a
# file, and the properties dialog; the project saved. The second: the
# project opened again, a catalog made in its own root, the project closed
# from the File menu while the browser shows that catalog (the window goes
# with the project), and opened once more: then clicks, a resize and a tool
# tip in the browser. Sourced by EndToEndTemplatesTests.cpp with:
#   $Q    the program      $OUT  where screenshots and records go
# The title of the window names the selection's path: it is recorded after
# each step as "<step> <path>". Bells the program rings are counted.
# Exit codes: 90 no start window, 91 the program did not quit, 92 a window
# never came, 93 no window manager, 94 a menu never opened, 95 a save never
# showed in the title.

. "$DRIVER"
windowmanager

# The bells the program rings, one line each in $OUT/bells.
printf 'Bell() shell "echo >> %s/bells"\n' "$OUT" > "$OUT/bells.cf"
command -v xkbevd >/dev/null && xkbevd -cfg "$OUT/bells.cf" >/dev/null 2>&1 &
bells() { if [ -f "$OUT/bells" ]; then wc -l < "$OUT/bells"; else echo 0; fi; }

LIBRARY="$OUT/Library"
# The roots' rows in column 0: the project's root first, then the global.
LOCAL=0
GLOBAL=1
# The browser's rows are 18 high; columns share the view, 160 wide in a
# window 804 wide; the browser fills the window below its menu bar.
COLUMN=160
cellx() { echo $((COLUMN * $1 + 50)); }
celly() { echo $((20 + 18 * $1 + 9)); }
# rowof <folder> <name>: the row of a file in its catalog, which lists the
# folder in the order the file system gives.
rowof() { ls -f "$1" | grep -v -x -e . -e .. | grep -n -x -F "$2" | cut -d: -f1 | awk '{ print $1 - 1 }'; }
# path: the selection's path as the window's title names it.
path() { xdotool getwindowname "$T" | sed -n 's/^Templates - //p'; }
# at <path>: waits until the title names that path.
at() {
  for _t in $(seq 100); do [ "$(path)" = "$1" ] && return 0; sleep 0.1; done
  trace "the title never named $1 but $(path)"
  return 1
}
# click <column> <row> [button]: a click on the browser's cell.
click() { xdotool mousemove --window "$T" "$(cellx "$1")" "$(celly "$2")" click "${3:-1}"; }
# step <name>: records the selection's path as <name>.
step() { record "$1" "$(path)"; }
# heldbells: the bell count once it has held for a quarter second (xkbevd
# writes each bell on its own time, after the program has rung it).
heldbells() {
  _h=$(bells)
  for _s in $(seq 20); do
    sleep 0.25
    [ "$(bells)" = "$_h" ] && break
    _h=$(bells)
  done
}
# key <keys...>: pressed in the browser; records "key<n> <keys> <bells> <path>".
K=0
key() {
  _b=$(bells)
  xdotool key "$@"; answered; heldbells
  K=$((K + 1))
  record "key$K" "$* $(($(bells) - _b)) $(path)"
}
# menu <column> <row>: the browser's context menu on that cell; sets $M.
menu() {
  click "$1" "$2" 3
  M=$(popup) || fail 94
  answered
}
# dialog <seconds>: the active window once it is none of the program's
# main ones (a message or a dialog), waited for that long.
dialog() {
  for _d in $(seq $(($1 * 10))); do
    _a=$(xdotool getactivewindow 2>/dev/null)
    [ -n "$_a" ] && [ "$_a" != "$T" ] && [ "$_a" != "$D" ] && [ "$_a" != "$W" ] && { echo "$_a"; return 0; }
    sleep 0.1
  done
  return 1
}
# walks <name>: the global root, Walks and its entry <name> clicked in turn
# (a click on what is already selected would start renaming it, outside
# column 0).
walks() {
  click 0 "$GLOBAL"; at Global
  click 1 "$(rowof "$LIBRARY" Walks)"; at Global/Walks
  click 2 "$(rowof "$LIBRARY/Walks" "$1")"
}
# templates: the window from the menu; sets $T, placed clear of the drawing
# tools and 804 wide. A window already shown is hidden by the menu first.
templates() {
  if xdotool search --onlyvisible --name '^Templates( - .*)?$' >/dev/null 2>&1; then
    record shown yes
    templatesmenu "$D"
    gone Templates || fail 92
  fi
  templatesmenu "$D"
  T=$(window Templates) || fail 92
  place
}
# place: the window $T clear of the drawing tools, 804 wide, focused.
place() {
  xdotool windowmove "$T" 60 0; xdotool windowsize "$T" 804 560; settle "$T"
  focus "$T"
}
# openproject: File > Open by its key from the start window $W, the
# project typed in; sets $D, its drawing window.
openproject() {
  focus "$W"
  xdotool key ctrl+o; window Open >/dev/null || fail 92
  xdotool type "$OUT/Lib.zvpd"; xdotool key Return
  D=$(window "Drawing - Lib.zvpd") || fail 92
  settle "$D"; arranged "$D"
}

start
D=$(newproject Lib) || fail 92
templates
shot "$T" opened
step opened

# Column 0: the project's root, then the global one. The global root
# pressed: nothing yet; released: its column opens.
xdotool mousemove --window "$T" "$(cellx 0)" "$(celly "$GLOBAL")" mousedown 1; answered
step pressed
xdotool mouseup 1
at Global
step released

# Walks, then walk.zvx: a file shows its thumbnail and properties.
click 1 "$(rowof "$LIBRARY" Walks)"; at Global/Walks
WALK=$(rowof "$LIBRARY/Walks" walk.zvx)
click 2 "$WALK"; at Global/Walks/walk.zvx
shot "$T" file
# A second click, after the double-click interval, starts renaming. The
# title keeps the old name until the entry is chosen again. The editor opens
# once the double-click interval has passed without a second click.
apart
click 2 "$WALK"; apart; answered
xdotool type Run; xdotool key Return; answered
click 1 "$(rowof "$LIBRARY" Walks)"; at Global/Walks
click 2 "$WALK"; at Global/Walks/Run.zvx
step renamed

# The Edit menu names the rename; one undo takes it back (the entry's old
# name chosen again), a redo does it again.
editmenu "$D" editmenu-renamed
xdotool key ctrl+z; answered
editmenu "$D" editmenu-undone
focus "$T"
click 2 "$WALK"; at Global/Walks/walk.zvx
step undone
focus "$D"
xdotool key ctrl+shift+z; answered
editmenu "$D" editmenu-redone
focus "$T"
click 2 "$WALK"; at Global/Walks/Run.zvx
step redone

# The key table, from Frames opened by a click with nothing chosen in it.
click 1 "$(rowof "$LIBRARY" Frames)"; at Global/Frames
key Right
key Down
key Up
key Up
key Page_Down
key Page_Down
key Page_Down
key Down
key Page_Up
key End
shot "$T" keys-end
key Home
shot "$T" keys-home
key Right
# Return and Enter start renaming the selected file.
key Return
xdotool type Jog; key Return
key KP_Enter
xdotool type Hop; key KP_Enter
key Left
key Left
key Left

# Both roots, Walks open and the picture's thumbnail.
click 1 "$(rowof "$LIBRARY" Walks)"; at Global/Walks
click 2 "$(rowof "$LIBRARY/Walks" picture.jpg)"; at Global/Walks/picture.jpg
xdotool mousemove --window "$T" 790 540
shot "$T" roots

# The context menu's items for a root, a catalog and a file, each menu
# shot with the pointer off it.
for _v in "root 0 $GLOBAL" "catalog 1 $(rowof "$LIBRARY" Walks)" "file 2 $(rowof "$LIBRARY/Walks" picture.jpg)"; do
  set -- $_v
  menu "$2" "$3"
  xdotool mousemove --window "$T" 790 540; answered
  capture "$M" "$OUT/menu-$1.ppm"
  xdotool key Escape; nopopup
done

# An import of a picture, a sound and a damaged template into Walks, through
# the panel: its file name field takes the folder, then the three names.
menu 1 "$(rowof "$LIBRARY" Walks)"
xdotool key Up Return
panel Import || fail 92
xdotool type "$OUT/Outside/"; xdotool key Return; answered
xdotool type '"leaf.jpg" "bell.wav" "broken.zvx"'; xdotool key Return
gone Import || fail 92
# Each message the import shows, closed with its button.
ALERTS=0
_wait=5
while A=$(dialog "$_wait"); do
  ALERTS=$((ALERTS + 1))
  record "alert$ALERTS" "$(xdotool getwindowname "$A")"
  shot "$A" "alert$ALERTS"
  xdotool key Return; answered
  _wait=2
done
record alerts "$ALERTS"
# The next panel opens where the first file was: a name alone finds it.
menu 1 "$(rowof "$LIBRARY" Walks)"
xdotool key Up Return
panel Import || fail 92
shot "$PANEL" import-again
xdotool type other.jpg; xdotool key Return
gone Import || { record again stayed; xdotool key Escape Escape; }

# The properties dialog, for a template, then following the selection: the
# same levels written three other ways, then a catalog.
walks walk.zvx; at Global/Walks/Run.zvx
menu 2 "$(rowof "$LIBRARY/Walks" walk.zvx)"
xdotool key Up Return
PROPS=$(window Properties) || fail 92
xdotool windowmove "$PROPS" 800 0; settle "$PROPS"
shot "$PROPS" properties-walk
for _name in whole deep flat; do
  focus "$T"
  click 2 "$(rowof "$LIBRARY/Walks" $_name.zvx)"; at "Global/Walks/$_name.zvx"
  shot "$PROPS" "properties-$_name"
done
focus "$T"
click 1 "$(rowof "$LIBRARY" Walks)"; at Global/Walks
shot "$PROPS" properties-catalog

# The edits of the libraries are saved with the project.
focus "$D"
saved "Drawing - Lib.zvpd"
quit

# The second start: the project opened again.
start
openproject
if T=$(xdotool search --onlyvisible --name '^Templates( - .*)?$' | head -1) && [ -n "$T" ]; then
  record reopened yes
  place
else
  record reopened no
  templates
fi
walks Run.zvx; at Global/Walks/Run.zvx
step kept

# A catalog made in the project's root (the menu's first item a root may
# use), named as it is made.
menu 0 "$LOCAL"
xdotool key Down Return; answered
xdotool type Scenes; xdotool key Return; answered
click 0 "$LOCAL"; at Local
click 1 0; at Local/Scenes
step made
# Its properties (the menu's fourth item), left open.
menu 1 0
xdotool key Down Down Down Down Return
PROPS=$(window Properties) || fail 92
shot "$PROPS" properties-local
focus "$D"
saved "Drawing - Lib.zvpd"

# File > Close (its third item) while the browser shows the project's
# catalog and the dialog its properties: the window and the dialog go with
# the project (the Window menu offers them only with a project open).
focus "$T"
click 1 0; at Local/Scenes
focus "$D"
xdotool mousemove --window "$D" 15 10 click 1
popup >/dev/null || fail 94
xdotool key Down Down Down Return
gone "Drawing - Lib.zvpd" || fail 92
xwininfo -id "$T" 2>/dev/null | grep -q IsViewable && record closedwindow shown
xwininfo -id "$PROPS" 2>/dev/null | grep -q IsViewable && record closeddialog shown
kill -0 "$P" && record closed alive
# The project opened again brings the window back, over the project's new
# tree: then a click in the browser, a resize and a tool tip.
W=$(window Quenlo) || fail 90
openproject
T=$(window 'Templates( - .*)?') || fail 92
place
step returned
click 0 "$LOCAL"; at Local
click 1 0; at Local/Scenes
step clicked
xdotool windowsize "$T" 700 500; settle "$T"
xdotool mousemove --window "$T" "$(cellx 1)" "$(celly 0)"; answered
xdotool mousemove --window "$T" "$(($(cellx 1) + 5))" "$(celly 0)"
popup >/dev/null || trace "no tool tip came"
answered
shot "$T" tooltip screen
kill -0 "$P" && record alive yes
quit
