# Picture against sound, as a new user meets it: the project $OUT/Sync.zvpd
# (made by the test: one drawing held for $FRAMES frames at 24 fps, with a
# click sound) is opened through the open panel, Play Scene is chosen from
# the Play menu by its key, and Play is clicked on the playback window. The
# program plays into SDL's disk driver and traces each frame it draws (the
# test sets SDL_AUDIODRIVER, SDL_DISKAUDIOFILE and QUENLO_PLAYBACK_TRACE).
# Sourced by EndToEndUndoAndMenusTests.cpp (and the playback bench) with:
#   $Q     the program          $OUT  where screenshots and records go
#   $FRAMES the scene's length  $TRACE the program's draw trace
#   $RENDER_WAIT how many seconds the rendering may take (120 unless told)
# Records: "played <yes|no>" whether the last frame was drawn in time.
# Exit codes: 90 no start window, 91 the program did not quit, 92 a window
# never came, 93 no window manager, 96 the playback window never closed, 97
# the playback never started.

. "$DRIVER"
windowmanager


start
focus "$W"
xdotool key ctrl+o; window Open >/dev/null || fail 92
xdotool type "$OUT/Sync.zvpd"; xdotool key Return
D=$(window "Drawing - Sync.zvpd") || fail 92
arranged "$D"
settle "$D"
focus "$D"

# Play Scene by its key, the Play menu's own (the menu bar takes no keys of
# its own).
xdotool key ctrl+p

# The scene is rendered into the frame cache before the window opens: a
# long scene takes a while.
for _r in $(seq "${RENDER_WAIT:-120}"); do
  PW=$(xdotool search --onlyvisible --name '^Playback$' 2>/dev/null | head -1)
  [ -n "$PW" ] && break
  sleep 1
done
[ -n "$PW" ] || fail 92
settle "$PW"
focus "$PW"
shot "$PW" syncwindow

pressplay "$PW" || fail 97

# Real time: the scene lasts FRAMES / 24 seconds; a margin for a busy machine.
_end=$(($(date +%s) + FRAMES / 24 + 30))
while [ "$(lastshown)" -lt $((FRAMES - 1)) ] && [ "$(date +%s)" -lt "$_end" ]; do sleep 0.5; done
[ "$(lastshown)" -ge $((FRAMES - 1)) ] && record played yes || record played no
answered

focus "$PW"
xdotool key alt+F4
gone "Playback" || fail 96
quit
