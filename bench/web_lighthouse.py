"""Lighthouse's audit of the web page with its default mobile settings (simulated slow 4G and a
4x slower processor on a phone's screen) on Debian's Chromium, the page served from 127.0.0.1 on
a free port as ./scripts/web serves it (compressed where the browser asks). Prints each run's
four category scores (0 to 100), its total blocking time, its longest main-thread task and
whether the text-compression finding passed, as key=value words on standard error, one line a
run. With BUSY_LOOPS, that many processes spin on the machine's cores meanwhile (a loaded
machine, as the test suite makes it), and the keys start with lighthouse_busy_; each run of the
page is then followed by one of a bare page (a heading and a line of text, no script, no other
file; keys lighthouse_busy_bare_), which shows what the machine and the browser leave to any
page: most of the blocking time under load is the browser's own commit of the document, which
Lighthouse counts four times over.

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
# Headless Chromium 156 also loads a page of its own desktop interface (the address bar's
# WebUI popup), whose renderer keeps a core busy beside the audited page; no phone's browser
# does, so the audit's browser leaves it out. Chromium takes only the last --disable-features,
# so the list holds the features that Lighthouse's launcher disables too.
DISABLED_FEATURES = ("Translate,OptimizationHints,MediaRouter,DialMediaRouteProvider,"
                     "CalculateNativeWinOcclusion,InterestFeedContentSuggestions,"
                     "CertificateTransparencyComponentUpdater,AutofillServerCommunication,"
                     "PrivacySandboxSettings4,WebUIOmniboxPopup,WebUIOmniboxAimPopup")
FLAGS = ("--headless --no-sandbox --disable-gpu --disable-dev-shm-usage --no-first-run "
         "--disable-background-networking --disable-component-update --disable-sync "
         "--disable-features=" + DISABLED_FEATURES)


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


BARE_PAGE = """<!doctype html>
<html lang="en">
<head>
<meta charset="utf-8">
<meta name="viewport" content="width=device-width, initial-scale=1">
<meta name="description" content="A heading and a line of text, for comparing.">
<title>crossings</title>
<link rel="icon" href="data:,">
<style>html, body { margin: 0; height: 100%; background: #111; color: #eee;
             font-family: sans-serif; }
main { display: flex; flex-direction: column; align-items: center; justify-content: center;
       height: 100%; }</style>
</head>
<body><main><h1>crossings</h1><p>click, tap or press a key to play</p></main></body>
</html>
"""


def serve(folder):
    """A server of folder on a free port, as ./scripts/web serves the page, and its port."""
    port = free_port()
    server = subprocess.Popen([sys.executable, SERVE_PAGE, folder, "127.0.0.1", str(port)],
                              stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    try:
        wait_for_server(port)
    except RuntimeError:
        end(server)
        raise
    return server, port


def print_scores(prefix, scores):
    print(" ".join(f"{prefix}{name}={score}" for name, score in scores.items()), file=sys.stderr,
          flush=True)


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
    servers, loops = [], []
    bare = tempfile.mkdtemp(prefix="crossings-bare-page-") if busy else None
    try:
        server, port = serve(folder)
        servers.append(server)
        if bare:
            with open(os.path.join(bare, "index.html"), "w", encoding="utf-8") as page:
                page.write(BARE_PAGE)
            server, bare_port = serve(bare)
            servers.append(server)
        loops = [subprocess.Popen([sys.executable, "-c", "while True: pass"])
                 for _ in range(busy)]
        for _ in range(runs):
            print_scores(prefix, one_run(lighthouse, f"http://127.0.0.1:{port}/index.html"))
            if bare:
                print_scores(prefix + "bare_",
                             one_run(lighthouse, f"http://127.0.0.1:{bare_port}/index.html"))
    finally:
        for process in loops + servers:
            end(process)
        if bare:
            shutil.rmtree(bare, ignore_errors=True)


if __name__ == "__main__":
    main()
