#!/usr/bin/env python3
"""The longest time a client had no top-level window on screen, as weston's
protocol log ("-l proto") shows it: a toplevel is on screen from the commit
that attaches its first buffer until it is destroyed or its buffer taken
away. Only gaps that a new window ends count (not the one at quit).
  screen_gaps.py WESTON_LOG APP_ID"""
import re
import sys
from datetime import datetime

# weston 14 names the client's process after its address: "client 0x... (PID 42)".
LINE = re.compile(r"^\[([0-9-]+ [0-9:.]+)\]\[proto\] client (\S+)(?: \(PID \d+\))? rq (\w+)@(\d+)\.(\w+)\((.*)\)$")


def main(path, app_id):
    lines = []
    for text in open(path, encoding="utf-8", errors="replace"):
        match = LINE.match(text.rstrip("\n"))
        if match:
            lines.append(match.groups())
    clients = {c for _, c, i, _, m, a in lines if i == "xdg_toplevel" and m == "set_app_id" and app_id in a}
    surface_of_xdg = {}  # xdg_surface id -> wl_surface id
    toplevel_surface = {}  # xdg_toplevel id -> wl_surface id
    roles = set()  # wl_surfaces that are toplevels now
    pending = {}  # wl_surface -> buffer attached since the last commit
    shown = set()
    gap_start, longest, seen = None, 0.0, False
    for stamp, client, interface, oid, method, args in lines:
        if client not in clients:
            continue
        now = datetime.strptime(stamp, "%Y-%m-%d %H:%M:%S.%f").timestamp() * 1000
        before = bool(shown)
        if interface == "xdg_wm_base" and method == "get_xdg_surface":
            new, surface = re.findall(r"@(\d+)", args)[:2]
            surface_of_xdg[new] = surface
        elif interface == "xdg_surface" and method == "get_toplevel":
            new = re.findall(r"@(\d+)", args)[0]
            toplevel_surface[new] = surface_of_xdg.get(oid)
            roles.add(surface_of_xdg.get(oid))
        elif interface == "xdg_toplevel" and method == "destroy":
            surface = toplevel_surface.pop(oid, None)
            roles.discard(surface)
            shown.discard(surface)
        elif interface == "wl_surface" and method == "destroy":
            roles.discard(oid)
            shown.discard(oid)
        elif interface == "wl_surface" and method == "attach":
            pending[oid] = not args.startswith("nil")
        elif interface == "wl_surface" and method == "commit" and oid in pending:
            if pending.pop(oid) and oid in roles:
                shown.add(oid)
            else:
                shown.discard(oid)
        after = bool(shown)
        if before and not after:
            gap_start = now
        elif after and not before:
            if seen and gap_start is not None:
                longest = max(longest, now - gap_start)
            seen = True
    if not seen:
        print("no window of %s seen" % app_id, file=sys.stderr)
        return 1
    print("compositor_longest_without_window_ms %.1f" % longest)
    return 0


if __name__ == "__main__":
    sys.exit(main(*sys.argv[1:]))
