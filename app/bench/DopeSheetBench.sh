# The exposure sheet of a heavy project in the program, for the bench
# (DopeSheetBench.cpp), with the sheet's trace ($TRACE, QUENLO_SHEET_TRACE)
# on. Given:
#   $Q $OUT $DRIVER as the end-to-end sessions; $PROJECT the project to
#   open; $COLUMNS its columns.
# Records "open <ns>" as the open is confirmed; the trace has the rest.
# Exit codes as EndToEndDriver.sh's, and 97 when the sheet never painted
# every column.

. "$DRIVER"
windowmanager

cellx() { echo $((100 + 100 * $1)); }
celly() { echo $((75 + 22 * $1)); }

start
focus "$W"
xdotool key ctrl+o; window Open >/dev/null || fail 92
xdotool type "$PROJECT"
record open "$(date +%s%N)"
xdotool key Return
S=$(window "Exposure Sheet - Scene-1") || fail 92
for _i in $(seq 1200); do
  grep -q " paint $COLUMNS\$" "$TRACE" 2>/dev/null && break
  sleep 0.1
done
grep -q " paint $COLUMNS\$" "$TRACE" || fail 97
settle "$S"
focus "$S"
sleep 1

# Drawing names typed into cells: Return ends each.
for _r in 2 4 6 8 10; do
  xdotool mousemove --window "$S" "$(cellx 1)" "$(celly "$_r")" click --repeat 2 --delay 80 1
  sleep 0.6
  xdotool type 7
  xdotool key Return
  sleep 0.8
done

# The selection moved by arrow keys, then the grid scrolled a page at a time.
xdotool mousemove --window "$S" "$(cellx 2)" "$(celly 0)" click 1
sleep 0.5
for _k in $(seq 20); do xdotool key Down; sleep 0.3; done
for _k in $(seq 10); do xdotool key Page_Down; sleep 0.5; done
sleep 0.5

# The project was edited: it is left without saving.
kill -9 "$P"
exit 0
