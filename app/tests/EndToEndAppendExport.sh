# File > Append to iMovie Project… chosen from the menu with keys on a new
# project with one pencil stroke, with a window manager as on a desktop: the
# open panel is taken to the folder of the project the test made
# ($HOME/Holiday/Holiday.iMovieProject) by typing it, the project is chosen
# from the listing with the mouse, and Return appends the scene to it.
# Sourced by EndToEndUndoAndMenusTests.cpp with:
#   $Q     the program          $OUT  where screenshots and records go
# Records: "panel <title>" of the open panel; the project saved before the
# append is $HOME/Export.zvpd.
# Exit codes: 90 no start window, 91 the program did not quit, 92 a window
# never came, 93 no window manager, 94 a menu never opened, 95 the save never
# showed in the title.

. "$DRIVER"
windowmanager

PROJECT="$HOME/Holiday/Holiday.iMovieProject"
BEFORE=$(cksum < "$PROJECT")

start
linedproject Export || fail 92
saved "Drawing - Export.zvpd"
SHOWN=$(windows)

# File > Append to iMovie Project…: third from the bottom (above
# Preferences… and Quit).
filemenu 3 || fail 94
panel "Append to iMovie Project" || fail 92
shot "$PANEL" appendpanel
# The project's folder typed and entered; the listing offers the project
# alone (not the note beside it), as the screenshot shows. The folder is
# read in the background: the click waits until the listing's first row
# (below its header, 70 pixels from the panel's top) shows its name, then
# chooses the project with the mouse, and Return in the listing takes it.
xdotool key alt+n ctrl+a; xdotool type "$HOME/Holiday"; xdotool key Return
rowshown() {
  for _r in $(seq 100); do
    capture "$PANEL" "$OUT/.rows.ppm"
    convert "$OUT/.rows.ppm" -crop 240x12+130+64 +repage -colorspace Gray -format "%[fx:minima < 0.4 ? 1 : 0]" \
      info: 2>/dev/null | grep -q 1 && { rm -f "$OUT/.rows.ppm"; return 0; }
    sleep 0.1
  done
  trace "the listing never showed a row"
  return 1
}
rowshown || fail 92
shot "$PANEL" appendlisting
xdotool mousemove --window "$PANEL" 200 70 click 1
answered
shot "$PANEL" appendchosen
xdotool key Return
gone "Append to iMovie Project" || fail 92
# The export's progress window comes and goes: the project is rewritten
# whole once the clip is made.
for _f in $(seq 1200); do [ "$(cksum < "$PROJECT")" != "$BEFORE" ] && break; sleep 0.1; done
back "$SHOWN"
focus "$D"
shot "$D" afterappend
quit
