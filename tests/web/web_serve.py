"""The page as ./scripts/web serves it (tools/serve_page.py on 127.0.0.1, a free port): the
page goes with its own preload hints in a Link header, and no other file does; each file goes
as its type, and compressed in the encoding the browser asks for, else as it is. A browser that
asks again for a file it keeps, with the validators the server gave it, gets 304 while the file
is unchanged and the new file once it is written again, even within the same second.

Usage: web_serve.py PAGE_DIR
"""
import contextlib
import gzip
import http.client
import os
import shutil
import signal
import subprocess
import sys
import tempfile
import time

import brotli

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import page as web  # noqa: E402

# The files the page's head asks the browser to fetch at once, as the page's loader fetches them.
HINTS = "<index.js>; rel=preload; as=fetch; crossorigin, " \
        "<index.wasm>; rel=preload; as=fetch; crossorigin, " \
        "<index.data>; rel=preload; as=fetch; crossorigin"
# Path, Accept-Encoding, and what must come: its type, its encoding, its Link header.
CASES = [
    ("/", "br, gzip", "text/html", "br", HINTS),
    ("/index.html", None, "text/html", None, HINTS),
    ("/index.html?phone", "gzip", "text/html", "gzip", HINTS),
    ("/index.js", "gzip, deflate, br", "text/javascript", "br", None),
    ("/index.js", "br;q=0, gzip", "text/javascript", "gzip", None),
    ("/index.wasm", None, "application/wasm", None, None),
    ("/manifest.json", "br", "application/json", "br", None),
    ("/no-such-page.html", "br", None, None, None),
]
UNPACK = {"br": brotli.decompress, "gzip": gzip.decompress, None: lambda body: body}


def answers(port):
    try:
        get(port, "/manifest.json", None)
        return True
    except OSError:
        return False


def get(port, path, encoding, headers=None):
    connection = http.client.HTTPConnection("127.0.0.1", port, timeout=30)
    try:
        asked = dict(headers or {})
        if encoding:
            asked["Accept-Encoding"] = encoding
        connection.request("GET", path, headers=asked)
        response = connection.getresponse()
        return response.status, response.headers, response.read()
    finally:
        connection.close()


@contextlib.contextmanager
def serving(folder):
    """The page's server on folder while the block runs; gives its port."""
    port = web.free_port()
    server = subprocess.Popen([sys.executable, web.SERVE_PAGE, folder, "127.0.0.1", str(port)],
                              stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    try:
        web.wait_for("the web server", lambda: answers(port), timeout=20)
        yield port
    finally:
        server.send_signal(signal.SIGTERM)
        server.wait(timeout=10)


def revalidation(headers):
    """The headers with which a browser asks again for a file it keeps."""
    asked = {"If-Modified-Since": headers["Last-Modified"]}
    if headers.get("ETag"):
        asked["If-None-Match"] = headers["ETag"]
    return asked


def write(path, body, nanoseconds):
    with open(path, "wb") as file:
        file.write(body)
    os.utime(path, ns=(nanoseconds, nanoseconds))


def check_written_again():
    """A file kept by the browser, asked for again: unchanged, 304; written again within the
    same second to the same size, the new bytes; plain first, then with a compressed copy beside
    it."""
    folder = tempfile.mkdtemp(prefix="crossings-serve-")
    second = int(time.time()) * 1_000_000_000
    try:
        write(os.path.join(folder, "manifest.json"), b"{}", second)
        with serving(folder) as port:
            for encoding, suffix, pack in ((None, "", lambda body: body),
                                           ("br", ".br", brotli.compress)):
                name = os.path.join(folder, "index.js")
                write(name, b"first bytes", second)
                if suffix:
                    write(name + suffix, pack(b"first bytes"), second)
                status, kept, body = get(port, "/index.js", encoding)
                assert status == 200 and UNPACK[encoding](body) == b"first bytes", (
                    encoding, status)
                status, _, _ = get(port, "/index.js", encoding, revalidation(kept))
                assert status == 304, (encoding, "unchanged, asked again", status)
                write(name, b"later bytes", second + 500_000_000)
                if suffix:
                    write(name + suffix, pack(b"later bytes"), second + 500_000_000)
                status, _, body = get(port, "/index.js", encoding, revalidation(kept))
                assert status == 200 and UNPACK[encoding](body) == b"later bytes", (
                    encoding, "written again in the same second", status, body)
    finally:
        shutil.rmtree(folder, ignore_errors=True)


def main():
    folder = sys.argv[1]
    with serving(folder) as port:
        for path, asked, kind, encoding, link in CASES:
            status, headers, body = get(port, path, asked)
            what = f"{path} asked with {asked!r}"
            assert headers.get("Link") == link, (what, headers.get("Link"))
            assert headers.get("Vary") == "Accept-Encoding", (what, headers)
            if kind is None:
                assert status == 404, (what, status)
                continue
            assert status == 200 and headers["Content-Type"].startswith(kind), (what, headers)
            assert headers.get("Content-Encoding") == encoding, (what, headers)
            name = "index.html" if path == "/" else path[1:].partition("?")[0]
            with open(os.path.join(folder, name), "rb") as original:
                assert UNPACK[encoding](body) == original.read(), what
    print("web_serve: every file came with its type, its encoding and the page's hints")
    check_written_again()
    print("web_serve: a file written again within the same second came afresh")


if __name__ == "__main__":
    main()
