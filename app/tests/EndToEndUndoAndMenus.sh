# Undo and redo pressed as real keys, and a menu item chosen with the mouse,
# with a window manager as on a desktop. Sourced by
# EndToEndUndoAndMenusTests.cpp with:
#   $Q     the program          $OUT  where screenshots, copies and records go
# After each step the project is saved and copied to $OUT/<step>.zvpd.
# Exit codes: 90 no start window, 91 the program did not quit, 92 a window
# never came, 93 no window manager, 94 a menu never opened, 95 an edit or a
# save never showed in the title.

. "$DRIVER"
windowmanager

# step <name>: once the last edit shows, saves and keeps a copy of the
# project folder as $OUT/<name>.zvpd.
step() {
  saved "Drawing - Menus.zvpd"
  cp -r "$OUT/Menus.zvpd" "$OUT/$1.zvpd"
}

start
D=$(newproject Menus) || fail 92
focus "$D"
set -- $(geometry "$D")
CX=$(($3 / 2)); CY=$(((80 + $4 - 20) / 2))

# The pencil, then one stroke through the middle of the canvas.
pencil
hline "$D" "$CX" "$CY"
step drawn

# Undo and redo as keys.
xdotool key ctrl+z
step undone
shot "$D" undone
xdotool key ctrl+shift+z
step redone
shot "$D" redone

# Select All by its key, then Edit > Delete chosen with the mouse: the Edit
# title is the bar's second; Delete is the seventh row of the menu (Undo,
# Redo, a line, Cut, Copy, Paste, Delete, a line, Select All, Deselect All),
# about two thirds down the menu's own window.
xdotool key ctrl+a; answered
xdotool mousemove --window "$D" 50 10 click 1
M=$(popup) || fail 94
answered
import -window root -depth 8 "$OUT/editmenu.ppm" 2>>"$OUT/trace"
set -- $(geometry "$M")
record editmenu "$@"
xdotool mousemove "$(($1 + 40))" "$(($2 + $4 * 68 / 100))"; answered
import -window root -depth 8 "$OUT/deletechosen.ppm" 2>>"$OUT/trace"
xdotool click 1
step deleted
# Undone by its key, the deletion gives the stroke back (had the menu's
# Undo been chosen instead, there would be nothing left to undo).
xdotool key ctrl+z
step restored

# The View and Element menus as an animator opens them, for a person to look
# at; each closed again with Escape.
for menu in "97 view" "190 element"; do
  set -- $menu
  xdotool mousemove --window "$D" "$1" 10 click 1
  popup >/dev/null || fail 94
  answered
  import -window root -depth 8 "$OUT/$2menu.ppm" 2>>"$OUT/trace"
  xdotool key Escape
  nopopup || fail 94
done

quit
