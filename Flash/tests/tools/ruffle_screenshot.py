#!/usr/bin/python3
"""Shows a SWF file with Ruffle in headless chromium and saves a screenshot.

usage: ruffle_screenshot.py movie.swf out.png width height

Ruffle is the npm package pinned below, fetched once by scripts/setup into
~/.cache/quenlo (or $QUENLO_RUFFLE_DIR); its checksum is checked here before every use. The page is
served from a temporary folder on 127.0.0.1; the movie is shown at its own
size, quality "low" (no multisampling in the WebGL renderer, which chromium
runs in software), without the splash screen. Exit status 77 means that
chromium or the package is missing (the tests skip then).
"""
import hashlib
import http.server
import os
import shutil
import signal
import subprocess
import sys
import tarfile
import tempfile
import threading

RUFFLE_VERSION = "0.6.0"
RUFFLE_SHA256 = "f434cc95704c2cd594c8e0f06ae2dffa808b434da6723632c46b0e6a905c2a40"
# scripts/test gives the tests a private home, so it names the user's cache.
RUFFLE_TARBALL = os.path.join(os.environ.get("QUENLO_RUFFLE_DIR") or
                              os.path.join(os.path.expanduser("~"), ".cache", "quenlo"),
                              "ruffle-rs-ruffle-%s.tgz" % RUFFLE_VERSION)
SKIP = 77

PAGE = """<!doctype html>
<html><head><style>
html, body { margin: 0; padding: 0; background: #000; overflow: hidden; }
#stage { width: %(w)dpx; height: %(h)dpx; }
</style>
<script>
window.RufflePlayer = window.RufflePlayer || {};
window.RufflePlayer.config = {
  autoplay: "on", unmuteOverlay: "hidden", splashScreen: false, quality: "low",
  letterbox: "off", contextMenu: "off", preferredRenderer: "%(renderer)s",
  warnOnUnsupportedContent: false, showSwfDownload: false, logLevel: "error"
};
</script>
<script src="ruffle/ruffle.js"></script>
</head><body><div id="stage"></div>
<script>
window.addEventListener("load", () => {
  const player = window.RufflePlayer.newest().createPlayer();
  player.style.width = "%(w)dpx";
  player.style.height = "%(h)dpx";
  document.getElementById("stage").appendChild(player);
  player.load({ url: "movie.swf", scale: "exactfit" });
});
</script></body></html>
"""


def chromium():
    for name in ("chromium", "chromium-browser", "google-chrome"):
        path = shutil.which(name)
        if path:
            return path
    return None


def unpack_ruffle(folder):
    with open(RUFFLE_TARBALL, "rb") as f:
        digest = hashlib.sha256(f.read()).hexdigest()
    if digest != RUFFLE_SHA256:
        raise SystemExit("the Ruffle package in %s has the wrong checksum" % RUFFLE_TARBALL)
    with tarfile.open(RUFFLE_TARBALL) as tar:
        for member in tar.getmembers():
            name = member.name.split("/", 1)[-1]
            if not member.isfile() or "/" in name or name.startswith("."):
                continue
            data = tar.extractfile(member).read()
            with open(os.path.join(folder, "ruffle", name), "wb") as out:
                out.write(data)


def run_chromium(command, seconds):
    """The output of a run and whether it finished in time."""
    process = subprocess.Popen(command, stdout=subprocess.PIPE, stderr=subprocess.STDOUT, start_new_session=True)
    try:
        output, _ = process.communicate(timeout=seconds)
    except subprocess.TimeoutExpired:
        os.killpg(process.pid, signal.SIGKILL)
        output, _ = process.communicate()
        return output.decode(errors="replace"), False
    if process.returncode != 0:
        raise SystemExit("chromium failed: " + output.decode(errors="replace")[-2000:])
    return output.decode(errors="replace"), True


class QuietHandler(http.server.SimpleHTTPRequestHandler):
    def log_message(self, *args):
        pass


def main():
    swf, png, width, height = sys.argv[1], sys.argv[2], int(sys.argv[3]), int(sys.argv[4])
    renderer = os.environ.get("QUENLO_RUFFLE_RENDERER", "webgl")
    browser = chromium()
    if not browser:
        print("chromium is not installed")
        sys.exit(SKIP)
    if not os.path.exists(RUFFLE_TARBALL):
        print("the Ruffle package is not in %s (scripts/setup fetches it)" % RUFFLE_TARBALL)
        sys.exit(SKIP)
    with tempfile.TemporaryDirectory(prefix="quenlo-ruffle-") as folder:
        os.mkdir(os.path.join(folder, "ruffle"))
        unpack_ruffle(folder)
        shutil.copyfile(swf, os.path.join(folder, "movie.swf"))
        with open(os.path.join(folder, "index.html"), "w") as page:
            page.write(PAGE % {"w": width, "h": height, "renderer": renderer})

        def handler(*args, **kwargs):
            return QuietHandler(*args, directory=folder, **kwargs)

        server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), handler)
        thread = threading.Thread(target=server.serve_forever, daemon=True)
        thread.start()
        try:
            url = "http://127.0.0.1:%d/index.html" % server.server_address[1]
            profile = os.path.join(folder, "profile")
            command = [browser, "--headless", "--no-sandbox", "--disable-gpu-sandbox", "--hide-scrollbars",
                       "--mute-audio", "--no-first-run", "--disable-extensions", "--user-data-dir=" + profile,
                       "--force-device-scale-factor=1", "--window-size=%d,%d" % (width, height),
                       "--virtual-time-budget=%s" % os.environ.get("QUENLO_RUFFLE_WAIT_MS", "10000"),
                       "--screenshot=" + os.path.abspath(png), url]
            # Now and then headless chromium never ends a page whose virtual
            # time ran out before the player had loaded: start it again. On a
            # machine busy with other tests loading the player alone can take
            # most of a minute of real time, so each try waits longer.
            for seconds in (60, 120, 180):
                output, finished = run_chromium(command, seconds)
                if finished:
                    break
                sys.stdout.write("chromium was stopped after %d s\n" % seconds)
            if not finished or not os.path.exists(png):
                sys.stdout.write(output[-2000:])
                raise SystemExit("chromium failed")
        finally:
            server.shutdown()


if __name__ == "__main__":
    main()
