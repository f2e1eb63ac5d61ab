#!/usr/bin/python3
"""Shows a SWF file with Ruffle in headless chromium and saves a screenshot.

usage: ruffle_screenshot.py movie.swf out.png width height

Ruffle is the npm package pinned below, fetched once by scripts/setup into
~/.cache/quenlo (or $QUENLO_RUFFLE_DIR); its checksum is checked here before every use. The page is
served from a temporary folder on 127.0.0.1; the movie is shown at its own
size, quality "low" (no multisampling in the WebGL renderer, which chromium
runs in software), without the splash screen. Exit status 77 means that
chromium or the package is missing (the tests skip then).

Chromium is driven through its debugging protocol over a pipe: the picture
is taken once the player says it has loaded the movie and two screenshots
in a row agree, however long a busy machine makes that take, instead of
after a fixed budget of time.
"""
import base64
import fcntl
import hashlib
import json
import select
import http.server
import os
import shutil
import signal
import subprocess
import sys
import tarfile
import tempfile
import threading
import time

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
  player.addEventListener("loadeddata", () => { window.quenloLoaded = true; });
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


class Chromium:
    """Headless chromium with its debugging protocol on fds 3 and 4."""

    def __init__(self, browser, profile, width, height):
        # The child's ends are moved above 4 first, so that placing them at 3
        # and 4 never overwrites one with the other.
        to_chromium_r, self.to_chromium = os.pipe()
        self.from_chromium, from_chromium_w = os.pipe()
        to_chromium_r = self._above_4(to_chromium_r)
        from_chromium_w = self._above_4(from_chromium_w)
        command = [browser, "--headless", "--no-sandbox", "--disable-gpu-sandbox", "--hide-scrollbars",
                   "--mute-audio", "--no-first-run", "--disable-extensions", "--user-data-dir=" + profile,
                   "--force-device-scale-factor=1", "--window-size=%d,%d" % (width, height),
                   "--remote-debugging-pipe", "about:blank"]

        def pipes_at_3_and_4():
            os.dup2(to_chromium_r, 3)
            os.dup2(from_chromium_w, 4)

        self.process = subprocess.Popen(command, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                                        pass_fds=(3, 4), preexec_fn=pipes_at_3_and_4,
                                        start_new_session=True)
        os.close(to_chromium_r)
        os.close(from_chromium_w)
        self.pending = b""
        self.next_id = 0
        self.session = None

    @staticmethod
    def _above_4(fd):
        moved = fcntl.fcntl(fd, fcntl.F_DUPFD_CLOEXEC, 5)
        os.close(fd)
        return moved

    def call(self, method, params=None):
        # Only a hung browser takes this long to answer one request.
        deadline = time.monotonic() + 120
        self.next_id += 1
        message = {"id": self.next_id, "method": method, "params": params or {}}
        if self.session:
            message["sessionId"] = self.session
        os.write(self.to_chromium, json.dumps(message).encode() + b"\0")
        while True:
            while b"\0" not in self.pending:
                ready, _, _ = select.select([self.from_chromium], [], [], max(0.0, deadline - time.monotonic()))
                if not ready:
                    raise SystemExit("chromium did not answer " + method)
                chunk = os.read(self.from_chromium, 1 << 20)
                if not chunk:
                    raise SystemExit("chromium ended while asked " + method)
                self.pending += chunk
            text, self.pending = self.pending.split(b"\0", 1)
            answer = json.loads(text)
            if answer.get("id") == self.next_id:
                if "error" in answer:
                    raise SystemExit("chromium refused %s: %s" % (method, answer["error"]))
                return answer.get("result", {})

    def open_page(self, url, width, height):
        target = self.call("Target.createTarget", {"url": "about:blank"})["targetId"]
        self.session = self.call("Target.attachToTarget", {"targetId": target, "flatten": True})["sessionId"]
        self.call("Emulation.setDeviceMetricsOverride",
                  {"width": width, "height": height, "deviceScaleFactor": 1, "mobile": False})
        self.call("Page.navigate", {"url": url})

    def evaluate(self, expression):
        return self.call("Runtime.evaluate", {"expression": expression, "returnByValue": True})["result"].get("value")

    def screenshot(self, width, height):
        clip = {"x": 0, "y": 0, "width": width, "height": height, "scale": 1}
        return base64.b64decode(self.call("Page.captureScreenshot", {"format": "png", "clip": clip})["data"])

    def close(self):
        try:
            os.killpg(self.process.pid, signal.SIGKILL)
        except ProcessLookupError:
            pass
        self.process.wait()
        os.close(self.to_chromium)
        os.close(self.from_chromium)


def settled_screenshot(session, width, height, limit_seconds):
    """The picture once the movie has loaded and has not changed for a second.

    The movies end on a Stop, so what the player shows stops changing once it
    has played up to there."""
    deadline = time.monotonic() + limit_seconds
    while not session.evaluate("window.quenloLoaded === true"):
        if time.monotonic() > deadline:
            raise SystemExit("the player did not load the movie in %d s" % limit_seconds)
        time.sleep(0.1)
    previous, since = None, None
    while True:
        shot = session.screenshot(width, height)
        now = time.monotonic()
        if shot != previous:
            previous, since = shot, now
        elif now - since >= 1.0:
            return shot
        if now > deadline:
            raise SystemExit("the player's picture did not settle in %d s" % limit_seconds)
        time.sleep(0.2)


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
        session = Chromium(browser, os.path.join(folder, "profile"), width, height)
        try:
            session.open_page("http://127.0.0.1:%d/index.html" % server.server_address[1], width, height)
            # An upper bound only: on a machine busy with other tests loading
            # the player alone can take most of a minute.
            shot = settled_screenshot(session, width, height, 300)
            with open(png, "wb") as out:
                out.write(shot)
        finally:
            session.close()
            server.shutdown()


if __name__ == "__main__":
    main()
