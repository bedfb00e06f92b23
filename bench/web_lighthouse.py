"""Lighthouse's audit of the web page with its default mobile settings (simulated slow 4G and a
4x slower processor on a phone's screen) on Debian's Chromium, the page served from 127.0.0.1 on
a free port as ./scripts/web serves it (compressed where the browser asks). Prints each run's
four category scores (0 to 100), its total blocking time, its longest main-thread task and
whether the text-compression finding passed, as key=value words on standard error, one line a
run. With BUSY_LOOPS, that many processes spin on the machine's cores meanwhile (a loaded
machine, as the test suite makes it), and the keys start with lighthouse_busy_.

Usage: web_lighthouse.py PAGE_DIR LIGHTHOUSE RUNS [BUSY_LOOPS]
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

SERVE_PAGE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tools",
                          "serve_page.py")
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
            result = json.load(text)
        categories, audits = result["categories"], result["audits"]
        scores = {name.replace("-", "_"): round(100 * categories[name]["score"])
                  for name in CATEGORIES}
        scores["tbt_ms"] = round(audits["total-blocking-time"]["numericValue"])
        tasks = audits.get("long-tasks", {}).get("details", {}).get("items", [])
        scores["longest_task_ms"] = round(max((t["duration"] for t in tasks), default=0))
        scores["text_compression"] = int(audits["uses-text-compression"]["score"] == 1)
        return scores
    finally:
        shutil.rmtree(profile, ignore_errors=True)


def end(process):
    process.send_signal(signal.SIGTERM)
    try:
        process.wait(timeout=10)
    except subprocess.TimeoutExpired:
        process.kill()
        process.wait()


def main():
    folder, lighthouse, runs = sys.argv[1], sys.argv[2], int(sys.argv[3])
    busy = int(sys.argv[4]) if len(sys.argv) > 4 else 0
    prefix = "lighthouse_busy_" if busy else "lighthouse_"
    port = free_port()
    server = subprocess.Popen([sys.executable, SERVE_PAGE, folder, "127.0.0.1", str(port)],
                              stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    loops = []
    try:
        wait_for_server(port)
        loops = [subprocess.Popen([sys.executable, "-c", "while True: pass"])
                 for _ in range(busy)]
        for _ in range(runs):
            scores = one_run(lighthouse, f"http://127.0.0.1:{port}/index.html")
            print(" ".join(f"{prefix}{name}={score}" for name, score in scores.items()),
                  file=sys.stderr, flush=True)
    finally:
        for loop in loops:
            end(loop)
        end(server)


if __name__ == "__main__":
    main()
