# A first start driven by keys and mouse only, with a window manager as on
# a desktop: the project $OUT/Sync.zvpd (made by the test: one drawing held
# for $FRAMES frames with a click sound every second) is opened, every window
# of the Window menu is opened in drawing mode and in scene mode, then the
# scene is exported with File > Export QuickTime Movie… and the written movie,
# which the player plays by itself, is closed with Alt+F4 while it plays.
# The program plays into SDL's disk driver (the test sets SDL_AUDIODRIVER
# and SDL_DISKAUDIOFILE=$CAPTURE). Sourced by EndToEndUndoAndMenusTests.cpp
# with:
#   $Q     the program          $OUT  where screenshots and records go
#   $CAPTURE the sound output's capture
# Records: "screen <width> <height>"; "drawing-windows" and "scene-windows",
# each window shown then as "<name>|<x> <y> <width> <height>" lines of
# $OUT/<mode>.windows (the whole frame, borders and title bar included);
# "player <title>"; "heard <bytes>" the capture's length when the player's
# sound was first heard; "closed <bytes> <milliseconds>" the capture's length
# once the player was gone and the time Alt+F4 took to close it.
# Exit codes: 90 no start window, 91 the program did not quit, 92 a window
# never came, 93 no window manager, 94 a menu never opened, 96 the player
# never went, 97 its sound was never heard.

. "$DRIVER"
windowmanager

# frame <id>: "x y width height" of the window with the frame the window
# manager drew round it.
frame() {
  set -- $(geometry "$1") $(xprop -id "$1" _NET_FRAME_EXTENTS 2>/dev/null | sed -n 's/.*= *//p' | tr -d ',')
  [ -n "$5" ] || set -- "$1" "$2" "$3" "$4" 0 0 0 0
  echo "$(($1 - $5)) $(($2 - $7)) $(($3 + $5 + $6)) $(($4 + $7 + $8))"
}
# windows <name>: every shown window of the program (menus aside) as
# "<name>|<frame>" lines of $OUT/<name>.windows.
windows() {
  : > "$OUT/$1.windows"
  for _id in $(xdotool search --onlyvisible --class Quenlo 2>/dev/null); do
    xwininfo -id "$_id" 2>/dev/null | grep -q "Override Redirect State: yes" && continue
    echo "$(xdotool getwindowname "$_id")|$(frame "$_id")" >> "$OUT/$1.windows"
  done
  record "$1-windows" "$(wc -l < "$OUT/$1.windows")"
}
# showall <id> <row:title>...: each window of the list that is not shown yet
# is chosen from the Window menu of window <id>, and waited for.
showall() {
  _from=$1; shift
  for _item in "$@"; do
    _title=${_item#*:}
    xdotool search --onlyvisible --name "^$_title" >/dev/null 2>&1 && continue
    windowmenu "$_from" "${_item%%:*}"
    _s=$(window "$_title.*") || fail 92
    settle "$_s"
  done
}
# clicks: the bytes of the capture from <offset> on with a loud sample (a
# click): 16-bit little-endian stereo, as SDL's disk driver writes it.
loudfrom() {
  od -An -v -t d2 -j "$1" "$CAPTURE" 2>/dev/null | tr -s ' ' '\n' | awk '$1 > 8000 || $1 < -8000 { n++ } END { print n + 0 }'
}
size() { stat -c %s "$CAPTURE" 2>/dev/null || echo 0; }

start
record screen $(xdpyinfo 2>/dev/null | awk '/dimensions:/ { split($2, s, "x"); print s[1], s[2] }')
shot "$W" firststart
import -window root -depth 8 "$OUT/firststart-screen.ppm" 2>>"$OUT/trace"

openproject "$OUT/Sync.zvpd" || fail 92

# Drawing mode's Window menu: Minimize, Bring All to Front, Drawing, Scene
# List, Exposure Sheet, Colors, Templates, Drawing Tools.
showall "$D" "4:Scene List" "5:Exposure Sheet" "6:Colors" "7:Templates"
windows drawing
import -window root -depth 8 "$OUT/drawing-windows.ppm" 2>>"$OUT/trace"

# Scene mode's: Minimize, Bring All to Front, Camera View, Side View, Top
# View, Scene List, Exposure Sheet, Colors, Timeline, Templates, Properties,
# Scene Tools.
focus "$D"
xdotool key ctrl+2
C=$(window "Camera View - Sync.zvpd") || fail 92
settle "$C"
showall "$C" "6:Scene List" "7:Exposure Sheet" "8:Colors" "9:Timeline" "10:Templates" "11:Properties"
windows scene
import -window root -depth 8 "$OUT/scene-windows.ppm" 2>>"$OUT/trace"

focus "$C"
xdotool key ctrl+1
D=$(window "Drawing - Sync.zvpd") || fail 92
settle "$D"

# The written movie opens in the player, which plays it by itself.
exportmovie Played || fail 92
record player "$(xdotool getwindowname "$PW")"
opened=$(size)
heard=""
for _h in $(seq 200); do
  [ "$(loudfrom "$opened")" -gt 0 ] && { heard=$(size); break; }
  sleep 0.1
done
[ -n "$heard" ] || fail 97
record heard "$heard"
# Pictures as it plays (its reports move, so the driver's shot, which
# waits for a still picture, would wait for the end).
capture "$PW" "$OUT/player.ppm"
import -window root -depth 8 "$OUT/player-screen.ppm" 2>>"$OUT/trace"

focus "$PW"
asked=$(date +%s%N)
xdotool key alt+F4
gone "Playback" || fail 96
record closed "$(size)" $((($(date +%s%N) - asked) / 1000000))
# Two more seconds of output: two more clicks, were the sound still playing.
sleep 2
record after "$(size)"

quit
