# What the end-to-end session scripts share: starting the program on the
# private desktop, finding its windows, waiting for them, and pressing keys
# and the mouse as a user does. Sourced by app/tests/EndToEnd*.sh (and the
# drawing test's own script), which are given:
#   $Q    the program    $OUT  where screenshots and records go
#   $ANSWERED  the program that tells when $Q has handled what it was sent
# Every wait is for a condition, with a generous time, never a fixed guess:
# on a busy machine the program may take seconds to answer. Where what a key
# or a click did shows nowhere a script can read, the script waits until
# the program has handled it (answered). The sleeps left are the pace of a
# hand (the moves of a stroke or a drag) and the polls of the waits.
# Exit codes: 90 no start window, 91 the program did not quit, 92 a window
# never came, 93 no window manager, 94 a palette or menu never came, 95 an
# edit or a save never showed in the title.

record() { echo "$*" >> "$OUT/record"; }
# answered: waits (half a minute at most) until the program has handled
# every key and click sent so far, and what handling them set off
# (app/tests/support/EndToEndAnswered.cpp).
answered() {
  _aw=$(xdotool search --onlyvisible --pid "$P" 2>/dev/null)
  [ -n "$_aw" ] && "$ANSWERED" 30 $_aw && return 0
  trace "the program did not answer (windows: $(echo $_aw))"
  return 1
}
# fail <code>: ends the session and the program.
fail() { kill "$P" 2>/dev/null; exit "$1"; }
trace() { echo "$*" >> "$OUT/trace"; }

# windowmanager: openbox first, as on a desktop; the tests also pass without one.
windowmanager() {
  command -v openbox >/dev/null || return 0
  openbox --sm-disable >/dev/null 2>&1 &
  for _m in $(seq 200); do
    xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id" && return 0
    sleep 0.1
  done
  exit 93
}

# start: the program, $P its process and $W its start window, waited for.
start() {
  "$Q" >>"$OUT/program.log" 2>&1 &
  P=$!
  W=$(window Quenlo) || fail 90
  settle "$W"
}

# window <exact name>: the id of the visible window of that name, waited for.
window() {
  for _w in $(seq 300); do
    _id=$(xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | head -1)
    [ -n "$_id" ] && { echo "$_id"; return 0; }
    sleep 0.1
  done
  trace "window never came: $1"
  return 1
}
# gone <exact name>: waits until no visible window has that name.
gone() {
  for _g in $(seq 300); do
    xdotool search --onlyvisible --name "^$1\$" >/dev/null 2>&1 || return 0
    sleep 0.1
  done
  trace "window never went: $1"
  return 1
}
# titled <name> <mark>: waits until a visible window is named <name><mark>
# ("\*": the edited mark; "": none).
titled() {
  window "$1$2" >/dev/null && return 0
  trace "title never came: $1$2"
  return 1
}
# saved <name>: once the last edit shows in the title of window <name>, saves
# with the key and waits until the save has cleared the mark.
saved() {
  titled "$1" '\*' || fail 95
  xdotool key ctrl+s
  titled "$1" '' || fail 95
}
# step <window title> <name>: saves from that window once the edit shows in
# its title (focused first: a cell's editor that has just closed may still
# hold the keys), and keeps a copy of the project $OUT/$PROJECT.zvpd as
# $OUT/<name>.zvpd.
step() {
  _doc=$(window "$1\\*") || fail 95
  focus "$_doc"
  saved "$1"
  cp -r "$OUT/$PROJECT.zvpd" "$OUT/$2.zvpd"
}

# geometry <id>: "x y width height" of the window's content on the screen.
geometry() {
  [ -n "$1" ] || return 0
  xwininfo -id "$1" 2>/dev/null | awk '/Absolute upper-left X/ { x = $4 } /Absolute upper-left Y/ { y = $4 }
    /^  Width/ { w = $2 } /^  Height/ { h = $2 } END { if (w) print x, y, w, h }'
}
# settle <id>: waits until the window's place and size hold for a quarter second.
settle() {
  [ -n "$1" ] || return 0
  _last=""
  for _s in $(seq 60); do
    _now=$(geometry "$1")
    [ -n "$_now" ] && [ "$_now" = "$_last" ] && return 0
    _last=$_now
    sleep 0.25
  done
}
# arranged <id>: waits until the program has made that window the active one.
# A project that opens brings several windows up, one by one on a busy
# machine, and makes its main window key last: a window focused before
# then goes behind it again, under the pointer and the keys.
arranged() {
  [ -n "$1" ] || return 0
  # Without a window manager there is no active window to wait for.
  xdotool getactivewindow >/dev/null 2>&1 || return 0
  for _a in $(seq 300); do
    [ "$(xdotool getactivewindow 2>/dev/null)" = "$1" ] && return 0
    sleep 0.1
  done
  trace "never the active window: $1"
}
focus() {
  timeout 5 xdotool windowactivate --sync "$1" 2>/dev/null || xdotool windowfocus "$1" 2>/dev/null
  xdotool mousemove --window "$1" 200 200
  answered
}

# capture <id> <file> [screen]: the window's pixels now, as a PPM; with
# "screen", what the screen shows there (other windows over it included).
# Without "screen" the window is raised first: the server gives black for
# the parts of a window that another one covers.
capture() {
  if [ "$3" = screen ]; then
    set -- "$1" "$2" "$3" $(geometry "$1")
    timeout 20 import -window root -crop "$6x$7+$4+$5" +repage -depth 8 "$2" 2>>"$OUT/trace"
  else
    xdotool windowraise "$1" 2>/dev/null
    timeout 20 import -window "$1" -depth 8 "$2" 2>>"$OUT/trace"
  fi
}
# lit <file>: whether most of the picture is not black (a window whose
# content is not drawn yet shows black).
lit() {
  convert "$1" -colorspace Gray -threshold 5% -format "%[fx:mean > 0.5 ? 1 : 0]" info: 2>/dev/null | grep -q 1
}
# shot <id> <name> [screen]: the window as $OUT/<name>.ppm (see capture),
# once its content is drawn: not mostly black and the same on two captures
# in a row; after 20 s, the last capture as it is (the test judges it).
shot() {
  _end=$(($(date +%s) + 20))
  rm -f "$OUT/.shot.ppm"
  while :; do
    capture "$1" "$OUT/$2.ppm" "$3" || trace "no screenshot: $2"
    lit "$OUT/$2.ppm" && cmp -s "$OUT/$2.ppm" "$OUT/.shot.ppm" && break
    [ "$(date +%s)" -ge "$_end" ] && { trace "screenshot never held still: $2"; break; }
    cp "$OUT/$2.ppm" "$OUT/.shot.ppm" 2>/dev/null
    sleep 0.2
  done
  rm -f "$OUT/.shot.ppm"
}

# templatesmenu <id>: Window > Templates from the menu bar of window <id>,
# chosen with the mouse: the bar's seventh title, the menu's seventh row
# (Minimize, Bring All to Front, a line, Drawing, a line, Scene List,
# Exposure Sheet, Colors, Templates): rows of 22 below a 10-pixel edge,
# each line 2 more. Waits until the menu has closed.
templatesmenu() {
  focus "$1"
  xdotool mousemove --window "$1" 297 12 click 1
  _m=$(popup) || fail 94
  set -- $(geometry "$_m")
  xdotool mousemove "$(($1 + 40))" "$(($2 + 10 + 22 * 6 + 2 * 2 + 11))"; answered
  xdotool click 1
  nopopup
}

# windowmenu <id> <row>: Window > the item <row> down from the top, with the
# keys of the menu opened with the mouse (the bar's seventh title). Waits
# until the menu has closed.
windowmenu() {
  focus "$1"
  xdotool mousemove --window "$1" 297 12 click 1
  popup >/dev/null || fail 94
  sleep 0.3
  for _r in $(seq "$2"); do xdotool key Down; done
  xdotool key Return
  nopopup
}

# editmenu <id> <name>: the Edit menu of window <id>, opened with the mouse,
# as $OUT/<name>.ppm; its first row names the step to undo. The pointer
# leaves the menu first, so that no row shows highlighted.
editmenu() {
  focus "$1"
  xdotool mousemove --window "$1" 50 10 click 1
  _e=$(popup) || fail 94
  xdotool mousemove --window "$1" 400 400; answered
  shot "$_e" "$2"
  xdotool key Escape; nopopup
}
# drag <from> <x> <y> <to> <x> <y> <key> <shot>: a mouse drag from a point
# of one window to a point of another (or the same): press, a few moves
# past the drag threshold, then <key> held if given (a window manager takes
# Alt with a press for itself), moves onto the target, and release;
# <shot> names the screenshot of the target taken before the release. The
# first moves go right and down, or left and down with DRAG_LEFT=1 (from
# cells at a window's right edge).
drag() {
  xdotool windowraise "$4"; focus "$1"
  xdotool mousemove --window "$1" "$2" "$3"; answered
  xdotool mousedown 1
  for _d in 4 8 14 20; do
    xdotool mousemove --window "$1" $(($2 + (${DRAG_LEFT:-0} ? -_d : _d))) $(($3 + _d)); sleep 0.1
  done
  [ -n "$7" ] && xdotool keydown "$7"
  answered
  for _k in 5 4 3 2 1 0; do xdotool mousemove --window "$4" $(($5 - 4 * _k)) $(($6 - 2 * _k)); sleep 0.15; done
  shot "$4" "$8" screen
  xdotool mouseup 1; answered
  [ -n "$7" ] && xdotool keyup "$7"
  answered
}

# palette <width>: the visible window of the program with no title and that
# width (a palette is a column one button wide), waited for.
palette() {
  for _p in $(seq 300); do
    # Without a title of its own, a window is named after the program.
    for _id in $(xdotool search --onlyvisible --name '^(Quenlo)?$' 2>/dev/null); do
      set -- "$1" $(geometry "$_id")
      [ "$4" = "$1" ] && [ "$5" -gt 100 ] 2>/dev/null && { echo "$_id"; return 0; }
    done
    sleep 0.1
  done
  return 1
}
# buttony <index> <gaps>: the middle of a palette button from the top, that
# many gaps above it: buttons are 24 high, 2 apart, and a gap adds 8.
buttony() { echo $((13 + 26 * $1 + 8 * $2)); }
# chosen <index> <gaps> [seconds]: waits (20 s unless told) until the drawing
# palette shows that tool as the current one (its key colour).
chosen() {
  _y=$(buttony "$1" "$2")
  _end=$(($(date +%s) + ${3:-20}))
  while [ "$(date +%s)" -lt "$_end" ]; do
    _t=$(palette 31) && capture "$_t" "$OUT/.palette.ppm" screen &&
      convert "$OUT/.palette.ppm" -crop "17x17+7+$((_y - 8))" +repage \
        -fx "b > 150/255 && r < 110/255 && b - r > 80/255 ? 1 : 0" \
        -format "%[fx:mean > 0.35 ? 1 : 0]" info: 2>/dev/null | grep -q 1 && return 0
    sleep 0.1
  done
  return 1
}
# pencil: the pencil by its key (from the brush or the paint bucket), shown
# as chosen before the mouse acts on the canvas. A key pressed while the
# window is still taking the focus can be lost, so it is pressed again until
# the palette shows the pencil.
pencil() {
  for _k in 1 2 3 4 5 6; do
    xdotool key 2
    chosen 3 1 5 && return 0
  done
  trace "the pencil was never chosen"
  return 1
}

# newproject <name>: File > New from the start window ($W) under that name;
# prints the drawing window's id once it has drawn itself.
newproject() {
  focus "$W"
  xdotool key ctrl+n; window "New Project" >/dev/null || return 1
  xdotool key ctrl+a; xdotool type "$1"; xdotool key Return
  _n=$(window "Drawing - $1.zvpd") || return 1
  settle "$_n"
  arranged "$_n"
  echo "$_n"
}
# linedproject <name>: a new project (see newproject) with a pencil line
# through the centre of its canvas; sets $D, its drawing window, and $CX and
# $CY, the centre.
linedproject() {
  D=$(newproject "$1") || return 1
  _lp=$1
  focus "$D"
  set -- $(geometry "$D")
  CX=$(($3 / 2)); CY=$(((80 + $4 - 20) / 2))
  pencil
  hline "$D" "$CX" "$CY"
  titled "Drawing - $_lp.zvpd" '\*'
}
# filemenu <rows>: the File menu of $D opened with the mouse, and its item
# <rows> up from the bottom chosen with the keys (Up from no selection
# starts at the bottom).
filemenu() {
  focus "$D"
  xdotool mousemove --window "$D" 15 10 click 1
  popup >/dev/null || return 1
  answered
  for _u in $(seq "$1"); do xdotool key Up; done
  xdotool key Return
}
# openproject <folder>: File > Open… from the start window ($W) with the
# project folder typed in; sets $D, the project's drawing window, once it
# is the active window and settled.
openproject() {
  focus "$W"
  xdotool key ctrl+o; window Open >/dev/null || return 1
  xdotool type "$1"; xdotool key Return
  D=$(window "Drawing - $(basename "$1")") || return 1
  arranged "$D"
  settle "$D"
}
# exportmovie <name>: File > Export QuickTime Movie… of $D (sixth from the
# bottom of the File menu), the save panel confirmed with the typed name
# and the movie settings with Return; sets $PW, the player that the written
# movie opens in, once it is settled.
exportmovie() {
  filemenu 6 || return 1
  panel "Save As" || return 1
  xdotool key ctrl+a; xdotool type "$1"; xdotool key Return
  _s=$(window "QuickTime Movie Settings") || return 1
  settle "$_s"
  focus "$_s"
  xdotool key Return
  # The export's progress window comes and goes; the player stays.
  PW=$(window "Playback") || return 1
  settle "$PW"
}

# panel <title>: the window of that title once it is settled and focused;
# sets $PANEL and records its name as "panel".
panel() {
  PANEL=$(window "$1") || return 1
  settle "$PANEL"
  focus "$PANEL"
  record panel "$(xdotool getwindowname "$PANEL")"
}

# exportpanel <format letter>: File > Export…, fifth item from the bottom,
# and the format pop-up (114 pixels above the panel's bottom edge) opened
# with the mouse and its entry taken by the keyboard's search.
exportpanel() {
  filemenu 5 || fail 94
  panel "Export" || fail 92
  set -- "$1" $(geometry "$PANEL")
  xdotool mousemove --window "$PANEL" $(($4 / 2)) $(($5 - 114)) click 1
  popup >/dev/null || fail 94
  xdotool type "$1"
  xdotool key Return
  nopopup || fail 94
}
# name <path>: typed into the panel's name field by its mnemonic, and Return.
name() {
  focus "$PANEL"
  xdotool key alt+n ctrl+a; xdotool type "$1"; xdotool key Return
}

# hline <id> <x> <y>: a pencil line from 80 pixels left of the point to 80
# right of it, in small steps as a hand moves.
hline() {
  xdotool mousemove --window "$1" $(($2 - 80)) "$3" mousedown 1
  for _dx in -60 -30 0 30 60 80; do
    xdotool mousemove --window "$1" $(($2 + _dx)) "$3"; sleep 0.05
  done
  xdotool mouseup 1
}

# popup: the newest override-redirect window of the program (an open menu),
# waited for.
popup() {
  for _p in $(seq 100); do
    _m=$(xdotool search --onlyvisible --class "Quenlo" 2>/dev/null | while read -r _w; do
          xwininfo -id "$_w" 2>/dev/null | grep -q "Override Redirect State: yes" && echo "$_w"; done | tail -1)
    [ -n "$_m" ] && { echo "$_m"; return 0; }
    sleep 0.1
  done
  trace "no menu came"
  return 1
}
# nopopup: waits until no menu of the program is open.
nopopup() {
  for _p in $(seq 100); do
    xdotool search --onlyvisible --class "Quenlo" 2>/dev/null | while read -r _w; do
      xwininfo -id "$_w" 2>/dev/null | grep -q "Override Redirect State: yes" && echo "$_w"; done | grep -q . || return 0
    sleep 0.1
  done
  trace "a menu stayed open"
  return 1
}

# drawn <id> <before.ppm>: waits until the window's pixels differ from the
# capture before a gesture: the program has drawn what the gesture made.
drawn() {
  for _d in $(seq 100); do
    capture "$1" "$OUT/.after.ppm" && ! cmp -s "$2" "$OUT/.after.ppm" && { rm -f "$OUT/.after.ppm"; return 0; }
    sleep 0.1
  done
  trace "a gesture never showed"
  return 1
}
# stroke <id> x0 y0 x1 y1 ...: a pencil gesture through the points, relative
# to the centre of the window's canvas ($CANVAS_W, $CANVAS_TOP, $CANVAS_H),
# waited for until it shows.
stroke() {
  _d=$1; shift
  capture "$_d" "$OUT/.before.ppm"
  _cx=$((CANVAS_W / 2)); _cy=$((CANVAS_TOP + (CANVAS_H / 2)))
  xdotool mousemove --window "$_d" $((_cx + $1)) $((_cy + $2)) mousedown 1
  shift 2
  while [ $# -ge 2 ]; do
    # In small steps, as a hand moves.
    xdotool mousemove --window "$_d" $((_cx + $1)) $((_cy + $2))
    sleep 0.05
    shift 2
  done
  xdotool mouseup 1
  drawn "$_d" "$OUT/.before.ppm"
  rm -f "$OUT/.before.ppm"
}

# windows: the names of the program's visible windows, sorted, joined by "|".
windows() {
  for _v in $(xdotool search --onlyvisible --pid "$P" 2>/dev/null); do
    xdotool getwindowname "$_v" 2>/dev/null
  done | sort | paste -sd '|'
}
# back <windows>: waits until the program shows those windows again (see
# windows): the panels and the progress window it opened have gone.
back() {
  for _b in $(seq 600); do [ "$(windows)" = "$1" ] && return 0; sleep 0.1; done
  trace "the windows never came back to $1: $(windows)"
  return 1
}
# written <file>: waits until the file is there and not empty (the program
# writes beside its target and renames, so the name means a whole file); a
# bare name is looked for anywhere under $HOME.
written() {
  for _x in $(seq 1200); do
    case "$1" in
      */*) [ -s "$1" ] && return 0 ;;
      *) [ -n "$(find "$HOME" -name "$1" -size +0c -print -quit 2>/dev/null)" ] && return 0 ;;
    esac
    sleep 0.1
  done
  trace "never written: $1"
  return 1
}

# apart: lets the double-click interval (400 ms) pass, so that the next
# click at the same place is a click of its own and not the second of a
# double click: a wait on the toolkit's clock, not on the program.
apart() { sleep 0.5; }

# exited <seconds>: whether the program ends within that time.
exited() {
  for _q in $(seq $(($1 * 10))); do kill -0 "$P" 2>/dev/null || return 0; sleep 0.1; done
  return 1
}
# quit: the program quits by its key, or the session ends with 91.
quit() {
  xdotool key ctrl+q
  exited 30 && return 0
  kill -9 "$P"; exit 91
}

# lastshown: the last frame the playback trace ($TRACE) has, or -1.
lastshown() { tail -n 1 "$TRACE" 2>/dev/null | awk '{ print $1 } END { if (NR == 0) print -1 }' | tail -1; }
# pressplay <playback window>: clicks its play button, the third of the row of
# controls above the three report lines at the bottom, until the trace shows
# a first frame (up to three clicks).
pressplay() {
  for _try in 1 2 3; do
    set -- "$1" $(geometry "$1")
    xdotool mousemove --window "$1" 75 $(($5 - 80)) click 1
    for _s in $(seq 50); do
      [ "$(lastshown)" -ge 0 ] && return 0
      sleep 0.1
    done
  done
  return 1
}
