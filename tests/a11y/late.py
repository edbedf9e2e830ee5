#!/usr/bin/python3
"""A screen reader that starts after Lumiqo finds it.

Starts PROGRAM while the accessibility bus says no assistive technology is
on (org.a11y.Status IsEnabled false), waits for its main window on the
screen, then turns IsEnabled on, as Orca does when it starts, and expects
Lumiqo and its main window's controls on the accessibility bus.

    late.py PROGRAM      (run by tests/a11y/run --late)
"""
import subprocess
import sys

from road import MAIN_TITLE, Lumiqo, fail, find, wait_for


def set_enabled(enabled):
    subprocess.run(["dbus-send", "--session", "--print-reply", "--dest=org.a11y.Bus", "/org/a11y/bus",
                    "org.freedesktop.DBus.Properties.Set", "string:org.a11y.Status", "string:IsEnabled",
                    f"variant:boolean:{'true' if enabled else 'false'}"], check=True, stdout=subprocess.DEVNULL)


def main():
    if len(sys.argv) != 2:
        fail("usage: late.py PROGRAM")
    lumiqo = Lumiqo(sys.argv[1], wait_on_bus=False)
    try:
        # On the screen before any screen reader is on.
        subprocess.run(["xdotool", "search", "--sync", "--onlyvisible", "--name", f"^{MAIN_TITLE}$"], check=True,
                       stdout=subprocess.DEVNULL, timeout=30)
        set_enabled(True)
        lumiqo.app = wait_for("the application on the bus once a screen reader is on", lumiqo.find_app)
        main_window = lumiqo.wait_window(MAIN_TITLE)
        if find(main_window, "push button", "确定") is None:
            fail("the main window's controls are missing")
        print("late screen reader: Lumiqo and its main window are on the bus")
    finally:
        lumiqo.close()


if __name__ == "__main__":
    main()
