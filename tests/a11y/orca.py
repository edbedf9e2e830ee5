#!/usr/bin/python3
"""What Orca itself says of Lumiqo: the help window's text as it opens, what a
contact window's QR code holds, the link as it arrives, the player's state,
and a "选择完毕" that finds no MP3.

Runs Orca with preferences of its own in a temporary folder and reads what it
spoke from its debug log (it logs every utterance before handing it to the
speech server, which plays into the test's null sink or nowhere).

    orca.py PROGRAM      (run by tests/a11y/run --orca)
"""
import os
import shutil
import subprocess
import sys
import tempfile

from road import (MAIN_TITLE, NO_MP3, TIMEOUT, Lumiqo, check_failed_choice, decoded, do, fail, find, focus_window, keys,
                  poll, wait_for, walk_the_road)

SPOKEN = "SPEECH OUTPUT: '"
# Orca finds no speech server there and keeps its words to its log: a real
# one can stall Orca for half a minute when told to fall silent.
NO_SPEECH_SERVER = "unix_socket:/nonexistent/speechd.sock"


class Orca:
    def __init__(self):
        self.prefs = tempfile.mkdtemp(prefix="lumiqo-orca-")
        self.log = os.path.join(self.prefs, "debug.out")
        # Orca writes its log through a buffer, so that the last words could
        # wait there for long: it runs with the log written line by line.
        line_by_line = (
            "import builtins, runpy, shutil, sys\n"
            "real_open = builtins.open\n"
            "def open(file, mode='r', buffering=-1, *rest, **named):\n"
            "    return real_open(file, mode, 1 if file == sys.argv[-1] else buffering, *rest, **named)\n"
            "builtins.open = open\n"
            "sys.argv[0] = shutil.which('orca')\n"
            "runpy.run_path(sys.argv[0], run_name='__main__')\n")
        self.process = subprocess.Popen(
            ["/usr/bin/python3", "-c", line_by_line, "--user-prefs", self.prefs, "--debug-file", self.log],
            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, env=dict(os.environ, SPEECHD_ADDRESS=NO_SPEECH_SERVER))
        wait_for("Orca to start speaking", lambda: self.said())

    def said(self):
        try:
            with open(self.log, encoding="utf-8", errors="replace") as log:
                return [line.split(SPOKEN, 1)[1] for line in log if SPOKEN in line]
        except FileNotFoundError:
            return []

    def wait_said(self, text):
        if not poll(lambda: any(text in utterance for utterance in self.said()), TIMEOUT):
            fail(f"Orca did not say {text!r}; its last words: {self.said()[-12:]}")

    def close(self, keep_log):
        self.process.terminate()
        self.process.wait(10)
        if keep_log:
            print(f"Orca's debug log is kept in {self.log}", file=sys.stderr)
        else:
            shutil.rmtree(self.prefs, ignore_errors=True)


def main():
    if len(sys.argv) != 2:
        fail("usage: orca.py PROGRAM")
    orca = Orca()
    lumiqo = None
    passed = False
    try:
        lumiqo = Lumiqo(sys.argv[1])
        orca.wait_said(MAIN_TITLE)

        focus_window(MAIN_TITLE)
        keys("F1")
        lumiqo.wait_window("帮助")
        orca.wait_said("第二步会进入试听页面 如果可以听 就点击选择完毕")
        keys("Escape")
        lumiqo.wait_gone("帮助")
        focus_window(MAIN_TITLE)
        keys("alt+q")
        lumiqo.wait_window("添加QQ")
        orca.wait_said("二维码：" + decoded("qq-code.jpg"))
        keys("Escape")
        lumiqo.wait_gone("添加QQ")
        print("Orca reads the help window's text and what the QQ code holds as they open")

        walk_the_road(lumiqo)
        orca.wait_said(f"歌曲链接已生成：http://{lumiqo.host}/resource/lumiqo/1001.mp3")
        main_window = lumiqo.wait_window(MAIN_TITLE)
        focus_window(MAIN_TITLE)
        do(find(main_window, "push button", "试听"), "Press")
        orca.wait_said("正在播放")
        check_failed_choice(lumiqo)
        orca.wait_said(NO_MP3)
        print("Orca says the link as it arrives, the player's state and a choice without an MP3")
        passed = True
    finally:
        if lumiqo:
            lumiqo.close()
        orca.close(keep_log=not passed)


if __name__ == "__main__":
    main()
