# A scene whose sound plays on past its pictures, played and exported as a
# user would, with a window manager as on a desktop: the project
# $HOME/Music.zvpd (made by the test: four drawn frames at 12 fps and a
# sound of 3.6 s from frame 0) opened through the open panel; Play Scene by
# its key, Play clicked, and the window closed once the frames stop coming;
# then File > Export… with the QuickTime movie and with the image sequence,
# and File > Export Flash Movie…, each named as a path in $HOME/Exports.
# The program plays into SDL's disk driver and traces each frame it draws
# (the test sets SDL_AUDIODRIVER, SDL_DISKAUDIOFILE and
# QUENLO_PLAYBACK_TRACE). Sourced by EndToEndUndoAndMenusTests.cpp with:
#   $Q     the program          $OUT  where screenshots and records go
#   $TRACE the program's draw trace
# Records: "lastshown <frame>" the last frame the playback drew.
# Exit codes: 90 no start window, 91 the program did not quit, 92 a window
# never came, 93 no window manager, 94 a menu never opened, 96 an export
# never wrote its file or the playback window never closed, 97 the
# playback never started.

. "$DRIVER"
windowmanager

EXPORTS="$HOME/Exports"

start
focus "$W"
xdotool key ctrl+o; window Open >/dev/null || fail 92
xdotool type "$HOME/Music.zvpd"; xdotool key Return
D=$(window "Drawing - Music.zvpd") || fail 92
arranged "$D"
settle "$D"
focus "$D"
shot "$D" musicsheet

xdotool key ctrl+p
PW=$(window "Playback") || fail 92
settle "$PW"
focus "$PW"
pressplay "$PW" || fail 97
# Frames come while the scene plays; once none came for a second and a
# half, it has ended.
_last=-2; _quiet=0
while [ $_quiet -lt 15 ]; do
  _now=$(wc -l < "$TRACE")
  if [ "$_now" = "$_last" ]; then _quiet=$((_quiet + 1)); else _quiet=0; _last=$_now; fi
  sleep 0.1
done
record lastshown "$(lastshown)"
shot "$PW" musicplayed
focus "$PW"
xdotool key alt+F4
gone "Playback" || fail 96

exportpanel Q
name "$EXPORTS/Music"
gone "Export" || fail 92
written "$EXPORTS/Music.mov" || fail 96

exportpanel V
name "$EXPORTS/Frames"
gone "Export" || fail 92
written "$EXPORTS/Frames 0004.png" || fail 96
sleep 2

filemenu 4 || fail 94
panel "Save As" || fail 92
name "$EXPORTS/Music"
gone "Save As" || fail 92
written "$EXPORTS/Music.swf" || fail 96
sleep 1
quit
