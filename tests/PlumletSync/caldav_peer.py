#!/usr/bin/python3
"""A second, independent CalDAV client (python3-caldav) for the sync tests.

Usage: caldav_peer.py CALENDAR_URL USER PASSWORD COMMAND [ARGS]
  list                         print every task as one JSON object per line
  add UID SUMMARY [LINE ...]   make a task; extra content lines such as DUE:20261224T170000Z
  edit UID SUMMARY             change a task's summary
  complete UID                 mark a task completed
  delete UID                   delete a task
  put-raw FILE NAME            store FILE's bytes as NAME.ics, as a broken client might
CALDAV_PEER_CA names the certificate that an https server is verified with.
"""
import json
import os
import sys

import caldav


def tasks(calendar):
    return calendar.todos(include_completed=True)


def find(calendar, uid):
    for todo in tasks(calendar):
        if str(todo.icalendar_component.get("uid")) == uid:
            return todo
    raise SystemExit("no task " + uid)


def describe(todo):
    component = todo.icalendar_component
    def text(name):
        value = component.get(name)
        if value is None:
            return None
        if hasattr(value, "dt"):
            return value.to_ical().decode()
        if isinstance(value, list):
            return ",".join(v.to_ical().decode() for v in value)
        return value.to_ical().decode() if hasattr(value, "to_ical") else str(value)
    return {
        "uid": text("uid"), "summary": text("summary"), "due": text("due"), "priority": text("priority"),
        "status": text("status"), "sortOrder": text("x-apple-sort-order"), "description": text("description"),
        "categories": text("categories"), "rrule": text("rrule"), "completed": text("completed"),
    }


def main():
    url, user, password, command, *args = sys.argv[1:]
    client = caldav.DAVClient(url, username=user, password=password,
                              ssl_verify_cert=os.environ.get("CALDAV_PEER_CA", True))
    calendar = client.calendar(url=url)
    if command == "list":
        for todo in tasks(calendar):
            print(json.dumps(describe(todo), sort_keys=True))
    elif command == "add":
        uid, summary, *extra = args
        lines = ["BEGIN:VCALENDAR", "VERSION:2.0", "PRODID:-//peer//test//EN", "BEGIN:VTODO", "UID:" + uid,
                 "DTSTAMP:20261201T080000Z", "SUMMARY:" + summary]
        lines += extra
        lines += ["END:VTODO", "END:VCALENDAR", ""]
        calendar.save_todo("\r\n".join(lines))
    elif command == "edit":
        uid, summary = args
        todo = find(calendar, uid)
        todo.icalendar_component["summary"] = summary
        todo.save()
    elif command == "complete":
        find(calendar, args[0]).complete()
    elif command == "delete":
        find(calendar, args[0]).delete()
    elif command == "put-raw":
        path, name = args
        with open(path, "rb") as source:
            body = source.read()
        response = client.put(url + name + ".ics", body, {"Content-Type": "text/calendar; charset=utf-8"})
        print(response.status)
    else:
        raise SystemExit("unknown command " + command)


if __name__ == "__main__":
    main()
