# A first start where no browser takes the welcome page: the program says so
# in an alert. A SIGTERM while that alert is up ends the alert as its only
# answer and the program as File > Quit does, within five seconds. Sourced
# by EndToEndTests.cpp with $Q the program and $OUT the home.
# Exit codes: 92 the alert never came, 91 the program did not end in time.

. "$DRIVER"

# An opener that fails, first on PATH: the desktop has no browser.
mkdir -p "$OUT/nobrowser"
printf '#!/bin/sh\nexit 3\n' > "$OUT/nobrowser/xdg-open"
chmod +x "$OUT/nobrowser/xdg-open"
PATH="$OUT/nobrowser:$PATH"

"$Q" >>"$OUT/program.log" 2>&1 &
P=$!
window "The welcome page cannot be shown" >/dev/null || fail 92
kill -TERM "$P"
for _t in $(seq 50); do
  if ! kill -0 "$P" 2>/dev/null; then
    wait "$P"
    record status $?
    exit 0
  fi
  sleep 0.1
done
trace "still running five seconds after SIGTERM"
fail 91
