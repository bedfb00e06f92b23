"""The page's own server (tools/serve_page.py) with the faults of a bad network, for the web tests:
a JSON file of rules, read again on every request and while a fault lasts, says what happens to
a file. {"index.data": {"stall_after": 50000}} sends the first 50,000 bytes and then nothing
until the rule goes, or drops the connection once the rule also says "drop": true (so that a
test drops it after the page has shown those bytes); {"stall_first": N} does so for the file's
first request alone, later ones getting it whole; {"hold": true} sends nothing until the rule
goes; {"status": 500} answers with that status. A file with a rule
goes uncompressed, so that the bytes counted are the file's own.

Usage: fault_server.py FOLDER HOST PORT RULES_FILE
"""
import json
import os
import socket
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tools"))
import serve_page  # noqa: E402

POLL = 0.1


def rules_file():
    return sys.argv[4]


def rule_for(name):
    try:
        with open(rules_file(), encoding="utf-8") as text:
            return json.load(text).get(name)
    except (OSError, ValueError):
        return None


class FaultHandler(serve_page.PageHandler):
    # The files whose first request has stalled.
    stalled_once = set()

    def wait_while(self, name, kind):
        """Waits while the file's rule has kind; whether it then says to drop the connection."""
        while True:
            rule = rule_for(name) or {}
            if rule.get("drop"):
                return True
            if rule.get(kind) is None:
                return False
            time.sleep(POLL)

    def do_GET(self):
        name = self.path.split("?")[0].lstrip("/") or "index.html"
        rule = rule_for(name)
        path = self.translate_path(self.path)
        if not rule or not os.path.isfile(path):
            return super().do_GET()
        if "status" in rule:
            self.send_error(int(rule["status"]))
            return
        # The rule that ends the stall.
        stall = "stall_after"
        if "stall_first" in rule:
            if name in FaultHandler.stalled_once:
                return super().do_GET()
            FaultHandler.stalled_once.add(name)
            rule, stall = {"stall_after": rule["stall_first"]}, "stall_first"
        if rule.get("hold"):
            self.wait_while(name, "hold")
        with open(path, "rb") as source:
            data = source.read()
        self.send_response(200)
        self.send_header("Content-Type", self.guess_type(path))
        self.send_header("Content-Length", str(len(data)))
        self.end_headers()
        try:
            if "stall_after" in rule:
                self.wfile.write(data[:int(rule["stall_after"])])
                self.wfile.flush()
                if self.wait_while(name, stall):
                    self.close_connection = True
                    self.connection.shutdown(socket.SHUT_RDWR)
                    return
                data = data[int(rule["stall_after"]):]
            self.wfile.write(data)
        except (BrokenPipeError, ConnectionResetError):
            self.close_connection = True


if __name__ == "__main__":
    try:
        serve_page.serve(sys.argv[1], sys.argv[2], int(sys.argv[3]), FaultHandler)
    except KeyboardInterrupt:
        pass
