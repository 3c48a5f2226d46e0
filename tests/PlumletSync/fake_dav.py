#!/usr/bin/python3
"""A scripted CalDAV server for fault tests: serves one task calendar at /cal/ whose items
include broken ones, and misbehaves on request. Prints its port, then serves until killed.

POST /control with a body of modes (space separated) switches behaviour:
  hostile-multiget  multiget answers carry a document type with nested entities
  fail-put          every PUT answers 500
  fail-every-other-put  every second PUT answers 500
  slow              every REPORT waits 5 seconds before answering
  slow-put          every PUT waits a moment before answering
A POST also clears the counts that GET /control answers with, one "name value" a line:
  puts, parallel-puts (the most answered at once), unconditional-puts, refused-puts (412)
and GET /control/puts with what each PUT since then did, one "outcome name" a line, the
outcome being written, failed-new (a new item answered 500) or failed-known.
"""
import http.server
import re
import sys
import threading

GOOD = ("BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//fake//EN\r\nBEGIN:VTODO\r\nUID:good-1\r\n"
        "DTSTAMP:20261201T080000Z\r\nSUMMARY:The good one\r\nEND:VTODO\r\nEND:VCALENDAR\r\n")
ITEMS = {
    "good-1": GOOD,
    "no-uid": ("BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//fake//EN\r\nBEGIN:VTODO\r\n"
               "SUMMARY:No UID\r\nEND:VTODO\r\nEND:VCALENDAR\r\n"),
    "bad-date": ("BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//fake//EN\r\nBEGIN:VTODO\r\nUID:bad-date\r\n"
                 "SUMMARY:Bad date\r\nDUE:20261399T999999Z\r\nEND:VTODO\r\nEND:VCALENDAR\r\n"),
    "huge": ("BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//fake//EN\r\nBEGIN:VTODO\r\nUID:huge\r\n"
             "SUMMARY:" + "x" * (10 << 20) + "\r\nEND:VTODO\r\nEND:VCALENDAR\r\n"),
}
ETAGS = {name: '"%s-1"' % name for name in ITEMS}
HOSTILE = ('<?xml version="1.0"?><!DOCTYPE m [<!ENTITY a "aaaaaaaaaa"><!ENTITY b "&a;&a;&a;&a;&a;&a;&a;&a;">'
           '<!ENTITY c "&b;&b;&b;&b;&b;&b;&b;&b;">]><d:multistatus xmlns:d="DAV:"><d:response>'
           '<d:href>/cal/good-1.ics</d:href><d:propstat><d:prop><d:getetag>&c;</d:getetag></d:prop>'
           '<d:status>HTTP/1.1 200 OK</d:status></d:propstat></d:response></d:multistatus>')
modes = set()
lock = threading.Lock()
counts = {"puts": 0, "parallel-puts": 0, "unconditional-puts": 0, "refused-puts": 0}
waiting_puts = 0
put_outcomes = []


def escape(text):
    return text.replace("&", "&amp;").replace("<", "&lt;").replace(">", "&gt;")


def response(name, data=None):
    calendar = "<c:calendar-data>%s</c:calendar-data>" % escape(data) if data is not None else ""
    return ('<d:response><d:href>/cal/%s.ics</d:href><d:propstat><d:prop><d:getetag>%s</d:getetag>%s</d:prop>'
            '<d:status>HTTP/1.1 200 OK</d:status></d:propstat></d:response>') % (name, escape(ETAGS[name]), calendar)


def multistatus(body, token=""):
    tail = "<d:sync-token>%s</d:sync-token>" % token if token else ""
    return ('<?xml version="1.0" encoding="utf-8"?><d:multistatus xmlns:d="DAV:" '
            'xmlns:c="urn:ietf:params:xml:ns:caldav">%s%s</d:multistatus>') % (body, tail)


class Handler(http.server.BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"

    def log_message(self, *args):
        pass

    def answer(self, status, body=b"", headers=None):
        if isinstance(body, str):
            body = body.encode()
        try:
            self.send_response(status)
            for key, value in (headers or {}).items():
                self.send_header(key, value)
            self.send_header("Content-Length", str(len(body)))
            self.end_headers()
            self.wfile.write(body)
        except (BrokenPipeError, ConnectionResetError):
            pass

    def body(self):
        return self.rfile.read(int(self.headers.get("Content-Length", 0) or 0)).decode("utf-8", "replace")

    def do_POST(self):
        global modes, counts, put_outcomes
        text = self.body()
        with lock:
            modes = set(text.split())
            counts = dict.fromkeys(counts, 0)
            put_outcomes = []
        self.answer(200)

    def count(self, name, value=None):
        with lock:
            counts[name] = counts[name] + 1 if value is None else max(counts[name], value)
            return counts[name]

    def do_PROPFIND(self):
        self.body()
        self.answer(207, multistatus(
            '<d:response><d:href>/cal/</d:href><d:propstat><d:prop><d:resourcetype><d:collection/><c:calendar/>'
            '</d:resourcetype><d:displayname>fake</d:displayname><c:supported-calendar-component-set>'
            '<c:comp name="VTODO"/></c:supported-calendar-component-set></d:prop>'
            '<d:status>HTTP/1.1 200 OK</d:status></d:propstat></d:response>'), {"Content-Type": "application/xml"})

    def do_REPORT(self):
        text = self.body()
        if "slow" in modes:
            threading.Event().wait(5)
        if "sync-collection" in text:
            with lock:
                listing = "".join(response(name) for name in ITEMS)
            self.answer(207, multistatus(listing, "token-%d" % len(ITEMS)))
        elif "calendar-multiget" in text:
            if "hostile-multiget" in modes:
                self.answer(207, HOSTILE)
                return
            names = re.findall(r"/cal/([^<]+)\.ics", text)
            with lock:
                found = "".join(response(name, ITEMS[name]) for name in names if name in ITEMS)
            self.answer(207, multistatus(found))
        else:
            self.answer(501)

    def do_GET(self):
        if self.path == "/control":
            with lock:
                self.answer(200, "".join("%s %d\n" % item for item in sorted(counts.items())))
            return
        if self.path == "/control/puts":
            with lock:
                self.answer(200, "".join("%s %s\n" % item for item in put_outcomes))
            return
        name = self.path.rsplit("/", 1)[-1].removesuffix(".ics")
        with lock:
            if name not in ITEMS:
                self.answer(404)
                return
            self.answer(200, ITEMS[name], {"ETag": ETAGS[name], "Content-Type": "text/calendar"})

    def do_PUT(self):
        global waiting_puts
        text = self.body()
        number = self.count("puts")
        if not self.headers.get("If-Match") and self.headers.get("If-None-Match") != "*":
            self.count("unconditional-puts")
        if "slow-put" in modes:
            with lock:
                waiting_puts += 1
            self.count("parallel-puts", waiting_puts)
            threading.Event().wait(0.3)
            with lock:
                waiting_puts -= 1
        name = self.path.rsplit("/", 1)[-1].removesuffix(".ics")
        if "fail-put" in modes or ("fail-every-other-put" in modes and number % 2 == 0):
            with lock:
                put_outcomes.append(("failed-known" if name in ITEMS else "failed-new", name))
            self.answer(500, "broken")
            return
        with lock:
            known = name in ITEMS
            if (known and self.headers.get("If-Match") != ETAGS[name]) or (not known and self.headers.get("If-None-Match") != "*"):
                counts["refused-puts"] += 1
                self.answer(412)
                return
            put_outcomes.append(("written", name))
            ITEMS[name] = text
            ETAGS[name] = '"%s-%d"' % (name, len(text))
            self.answer(204 if known else 201, b"", {"ETag": ETAGS[name]})

    def do_DELETE(self):
        name = self.path.rsplit("/", 1)[-1].removesuffix(".ics")
        with lock:
            ITEMS.pop(name, None)
        self.answer(204)


def main():
    server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), Handler)
    print(server.server_address[1], flush=True)
    server.serve_forever()


if __name__ == "__main__":
    main()
