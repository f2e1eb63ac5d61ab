# Undo and redo pressed as real keys, and a menu item chosen with the mouse,
# with a window manager as on a desktop. Sourced by
# EndToEndUndoAndMenusTests.cpp with:
#   $Q     the program          $OUT  where screenshots, copies and records go
# After each step the project is saved and copied to $OUT/<step>.zvpd.
# Exit codes: 90 no start window, 91 the program did not quit, 92 a window
# never came, 93 no window manager, 94 a menu never opened, 95 an edit or a
# save never showed in the title.

record() { echo "$*" >> "$OUT/record"; }

if command -v openbox >/dev/null; then
  openbox --sm-disable >/dev/null 2>&1 &
  for _m in $(seq 200); do
    xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id" && break
    sleep 0.1
  done
  xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id" || exit 93
fi

window() {
  for _w in $(seq 300); do
    D=$(xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | head -1)
    [ -n "$D" ] && { echo "$D"; return 0; }
    sleep 0.1
  done
  echo "window never came: $1" >> "$OUT/trace"
  return 1
}
geometry() {
  xwininfo -id "$1" 2>/dev/null | awk '/Absolute upper-left X/ { x = $4 } /Absolute upper-left Y/ { y = $4 }
    /^  Width/ { w = $2 } /^  Height/ { h = $2 } END { if (w) print x, y, w, h }'
}
settle() {
  last=""
  for _s in $(seq 60); do
    now=$(geometry "$1")
    [ -n "$now" ] && [ "$now" = "$last" ] && return 0
    last=$now
    sleep 0.25
  done
}
focus() {
  timeout 5 xdotool windowactivate --sync "$1" 2>/dev/null || xdotool windowfocus "$1" 2>/dev/null
  xdotool mousemove --window "$1" 200 200
  sleep 0.3
}
# titled <mark>: waits until the drawing window's title carries the edited
# mark ("*") or, with "", shows none.
titled() {
  for _t in $(seq 300); do
    xdotool search --onlyvisible --name "^Drawing - Menus\.zvpd$1\$" >/dev/null 2>&1 && return 0
    sleep 0.1
  done
  echo "title never came: $1" >> "$OUT/trace"
  return 1
}
# saved <step>: once the last edit shows, saves with the key and, once the
# save has cleared the mark, keeps a copy of the project folder.
saved() {
  titled '\*' || { kill $P; exit 95; }
  xdotool key ctrl+s
  titled '' || { kill $P; exit 95; }
  cp -r "$OUT/Menus.zvpd" "$OUT/$1.zvpd"
}
# A popup menu: the override-redirect window the menu opened, the newest.
popup() {
  for _p in $(seq 100); do
    M=$(xdotool search --onlyvisible --class "Quenlo" 2>/dev/null | while read -r w; do
          xwininfo -id "$w" 2>/dev/null | grep -q "Override Redirect State: yes" && echo "$w"; done | tail -1)
    [ -n "$M" ] && { echo "$M"; return 0; }
    sleep 0.1
  done
  return 1
}

"$Q" >>"$OUT/program.log" 2>&1 &
P=$!
W=$(window Quenlo) || { kill $P; exit 90; }
settle "$W"
focus "$W"
xdotool key ctrl+n; window "New Project" >/dev/null || { kill $P; exit 92; }
xdotool key ctrl+a; xdotool type Menus; xdotool key Return
D=$(window "Drawing - Menus.zvpd") || { kill $P; exit 92; }
settle "$D"
focus "$D"
set -- $(geometry "$D")
CX=$(($3 / 2)); CY=$(((80 + $4 - 20) / 2))

# The pencil, then one stroke through the middle of the canvas.
xdotool key 2; sleep 0.3
xdotool mousemove --window "$D" $((CX - 80)) "$CY" mousedown 1
for dx in -60 -30 0 30 60 80; do
  xdotool mousemove --window "$D" $((CX + dx)) "$CY"; sleep 0.05
done
xdotool mouseup 1
saved drawn

# Undo and redo as keys.
xdotool key ctrl+z
saved undone
import -window "$D" -depth 8 "$OUT/undone.ppm" 2>>"$OUT/trace"
xdotool key ctrl+shift+z
saved redone
import -window "$D" -depth 8 "$OUT/redone.ppm" 2>>"$OUT/trace"

# Select All by its key, then Edit > Delete chosen with the mouse: the Edit
# title is the bar's second; Delete is the seventh row of the menu (Undo,
# Redo, a line, Cut, Copy, Paste, Delete, a line, Select All, Deselect All),
# about two thirds down the menu's own window.
xdotool key ctrl+a; sleep 0.3
xdotool mousemove --window "$D" 50 10 click 1
M=$(popup) || { kill $P; exit 94; }
sleep 0.5
import -window root -depth 8 "$OUT/editmenu.ppm" 2>>"$OUT/trace"
set -- $(geometry "$M")
record editmenu "$@"
xdotool mousemove "$(($1 + 40))" "$(($2 + $4 * 68 / 100))"; sleep 0.3
import -window root -depth 8 "$OUT/deletechosen.ppm" 2>>"$OUT/trace"
xdotool click 1
saved deleted
# Undone by its key, the deletion gives the stroke back (had the menu's
# Undo been chosen instead, there would be nothing left to undo).
xdotool key ctrl+z
saved restored

# The View and Element menus as an animator opens them, for a person to look
# at; each closed again with Escape.
for menu in "97 view" "190 element"; do
  set -- $menu
  xdotool mousemove --window "$D" "$1" 10 click 1
  popup >/dev/null || { kill $P; exit 94; }
  sleep 0.5
  import -window root -depth 8 "$OUT/$2menu.ppm" 2>>"$OUT/trace"
  xdotool key Escape; sleep 0.3
done

xdotool key ctrl+q
for _q in $(seq 300); do kill -0 "$P" 2>/dev/null || exit 0; sleep 0.1; done
kill -9 "$P"; exit 91
