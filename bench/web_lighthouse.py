"""Lighthouse's audit of the web page with its default mobile settings (simulated slow 4G and a
4x slower processor on a phone's screen) on Debian's Chromium, the page served from 127.0.0.1 on
a free port. Prints each run's four category scores (0 to 100) as key=value words on standard
error, one line a run.

Usage: web_lighthouse.py PAGE_DIR LIGHTHOUSE RUNS
LIGHTHOUSE is the lighthouse command of the pinned npm package (it runs on the node on PATH,
which must be Node.js 18.20 or newer).
"""
import json
import os
import shutil
import signal
import socket
import subprocess
import sys
import tempfile
import time

CHROMIUM = "/usr/bin/chromium"
CATEGORIES = ("performance", "accessibility", "best-practices", "seo")
FLAGS = ("--headless --no-sandbox --disable-gpu --disable-dev-shm-usage --no-first-run "
         "--disable-background-networking --disable-component-update --disable-sync")


def free_port():
    with socket.socket(socket.AF_INET, socket.SOCK_STREAM) as probe:
        probe.bind(("127.0.0.1", 0))
        return probe.getsockname()[1]


def wait_for_server(port, timeout=20.0):
    end = time.monotonic() + timeout
    while time.monotonic() < end:
        try:
            with socket.create_connection(("127.0.0.1", port), timeout=1):
                return
        except OSError:
            time.sleep(0.1)
    raise RuntimeError("the web server did not answer")


def one_run(lighthouse, url):
    profile = tempfile.mkdtemp(prefix="crossings-lighthouse-")
    report = os.path.join(profile, "report.json")
    try:
        env = dict(os.environ, CHROME_PATH=CHROMIUM)
        subprocess.run([lighthouse, url, "--quiet", "--output=json", "--output-path=" + report,
                        "--chrome-flags=" + FLAGS + " --user-data-dir=" + profile],
                       env=env, check=True, timeout=300)
        with open(report, encoding="utf-8") as text:
            categories = json.load(text)["categories"]
        return {name: round(100 * categories[name]["score"]) for name in CATEGORIES}
    finally:
        shutil.rmtree(profile, ignore_errors=True)


def main():
    folder, lighthouse, runs = sys.argv[1], sys.argv[2], int(sys.argv[3])
    port = free_port()
    server = subprocess.Popen(
        [sys.executable, "-m", "http.server", "--bind", "127.0.0.1", str(port)],
        cwd=folder, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    try:
        wait_for_server(port)
        for _ in range(runs):
            scores = one_run(lighthouse, f"http://127.0.0.1:{port}/index.html")
            print(" ".join(f"lighthouse_{name.replace('-', '_')}={score}"
                           for name, score in scores.items()), file=sys.stderr, flush=True)
    finally:
        server.send_signal(signal.SIGTERM)
        try:
            server.wait(timeout=10)
        except subprocess.TimeoutExpired:
            server.kill()
            server.wait()


if __name__ == "__main__":
    main()
