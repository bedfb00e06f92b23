"""Serves the web page's folder read-only over HTTP, as Python's http.server does, and sends a
file's pre-compressed copy (NAME.br or NAME.gz beside it) with its Content-Encoding to a browser
that asks for it, Brotli first. Every answer says it varies by Accept-Encoding, and .wasm goes
as application/wasm. A page goes with its own preload hints (the <link rel="preload"> tags in
its head) repeated in a Link header, so that the browser starts those files with the page's
first bytes rather than once it has read that far. Each file goes with an ETag of its size and
its time to the nanosecond, and a browser that asks again with it gets 304 only while the file
is unchanged: a file written again within the same second as the copy that the browser keeps
(which Last-Modified, in whole seconds, cannot tell apart) comes afresh.

Usage: serve_page.py FOLDER HOST PORT
"""
import http.server
import os
import re
import socket
import stat
import sys

# The encodings the page's copies are written in, in the order they are offered.
ENCODINGS = (("br", ".br"), ("gzip", ".gz"))

# A preload hint as the page's head writes it: the file (no spaces, quotes or angle brackets,
# so that it can go into a header as it is), what it is fetched as, and whether by CORS.
PRELOAD = re.compile(r'<link rel="preload" href="([^"\s<>]+)" as="([a-z]+)"( crossorigin)?>')


def preload_hints(path):
    """The Link header of the preload hints in the head of the page at path, or None."""
    try:
        with open(path, encoding="utf-8", errors="replace") as page:
            head = page.read().partition("</head>")[0]
    except OSError:
        return None
    hints = [f"<{href}>; rel=preload; as={kind}" + ("; crossorigin" if cors else "")
             for href, kind, cors in PRELOAD.findall(head)]
    return ", ".join(hints) or None


def etag_of(path):
    """The ETag of the file at path as it is now, or None where there is no such file."""
    try:
        info = os.stat(path)
    except OSError:
        return None
    if not stat.S_ISREG(info.st_mode):
        return None
    return f'"{info.st_size:x}-{info.st_mtime_ns:x}"'


def etag_matches(header, etag):
    """Whether an If-None-Match header names etag (or any file, with *)."""
    for part in (header or "").split(","):
        part = part.strip()
        if part == "*" or part.removeprefix("W/") == etag:
            return True
    return False


def accepted(header):
    """The encodings an Accept-Encoding header takes (those it gives no q=0)."""
    taken = set()
    for part in (header or "").split(","):
        name, _, params = part.strip().partition(";")
        if name and params.replace(" ", "") not in ("q=0", "q=0.0", "q=0.00", "q=0.000"):
            taken.add(name.strip().lower())
    return taken


class PageHandler(http.server.SimpleHTTPRequestHandler):
    extensions_map = dict(http.server.SimpleHTTPRequestHandler.extensions_map,
                          **{".wasm": "application/wasm", ".js": "text/javascript",
                             ".json": "application/json"})

    def compressed_copy(self, path):
        """The copy of the file at path to send and its encoding, or (None, None)."""
        if not os.path.isfile(path):
            return None, None
        taken = accepted(self.headers.get("Accept-Encoding"))
        for encoding, suffix in ENCODINGS:
            if encoding in taken and os.path.isfile(path + suffix):
                return path + suffix, encoding
        return None, None

    def send_head(self):
        path = self.translate_path(self.path)
        if os.path.isdir(path) and self.path.split("?")[0].endswith("/"):
            path = os.path.join(path, "index.html")
        self.hints = preload_hints(path) if path.endswith(".html") else None
        copy, encoding = self.compressed_copy(path)
        self.etag = etag_of(copy or path)
        if self.etag and etag_matches(self.headers.get("If-None-Match"), self.etag):
            self.send_response(304)
            self.end_headers()
            return None
        if copy is None:
            return super().send_head()
        try:
            body = open(copy, "rb")
        except OSError:
            return super().send_head()
        info = os.fstat(body.fileno())
        self.send_response(200)
        self.send_header("Content-Type", self.guess_type(path))
        self.send_header("Content-Encoding", encoding)
        self.send_header("Content-Length", str(info.st_size))
        self.send_header("Last-Modified", self.date_time_string(info.st_mtime))
        self.end_headers()
        return body

    def end_headers(self):
        self.send_header("Vary", "Accept-Encoding")
        etag = getattr(self, "etag", None)
        if etag and self._status in (200, 304):
            self.send_header("ETag", etag)
        self.etag = None
        hints = getattr(self, "hints", None)
        if hints and self.command in ("GET", "HEAD") and 200 <= self._status < 300:
            self.send_header("Link", hints)
        self.hints = None
        super().end_headers()

    def send_response(self, code, message=None):
        self._status = code
        super().send_response(code, message)


def serve(folder, host, port, handler=PageHandler):
    os.chdir(folder)

    class Server(http.server.ThreadingHTTPServer):
        address_family = socket.AF_INET6 if ":" in host else socket.AF_INET
        daemon_threads = True

    with Server((host, port), handler) as server:
        server.serve_forever()


if __name__ == "__main__":
    try:
        serve(sys.argv[1], sys.argv[2], int(sys.argv[3]))
    except KeyboardInterrupt:
        pass
