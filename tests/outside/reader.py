#!/usr/bin/python3
"""A screen reader's client: reads every window of every application on the
accessibility bus, over and over, and listens to their events, until it is
ended. Run by tests/outside/close-moments beside the program it reads."""
import pyatspi
from gi.repository import GLib

DEEPEST = 40


def read(node, depth=0):
    if node is None or depth > DEEPEST:
        return
    try:
        node.name, node.description, node.getRoleName(), node.getState()
        for index in range(node.childCount):
            read(node.getChildAtIndex(index), depth + 1)
    except Exception:
        # A window may go while it is read: the next round reads what is left.
        pass


def read_all():
    try:
        for application in pyatspi.Registry.getDesktop(0):
            read(application)
    except Exception:
        pass
    return True


def heard(event):
    try:
        event.source.name, event.source.getRoleName()
    except Exception:
        pass


pyatspi.Registry.registerEventListener(heard, "object", "window", "focus")
GLib.timeout_add(30, read_all)
pyatspi.Registry.start()
