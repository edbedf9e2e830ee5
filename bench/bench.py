#!/usr/bin/env python3
"""Lumiqo's figures beside their bare baselines, measured in the same run,
interleaved, N times each; prints medians and ratios. Called by scripts/bench
under a display and an input method (bench/with-ibus), with the build's bin
folder and N, and "startup" to run only the start-up figures (exec → main
window mapped, and idle PSS, beside the bare window), or "first-search" to
run only the road typed through the input method (the first search beside a
later one) and the stall while typing, each run's figures shown.

Times of the search road are taken from outside, as the screen shows them
(lumiqo-outside-probe, with real keys and clicks through the X server);
memory and the main thread's stalls are read inside the programs."""
import os
import re
import shutil
import statistics
import subprocess
import sys
import tempfile
import threading
import time
from collections import defaultdict

bin_dir, runs = sys.argv[1], int(sys.argv[2])
startup_only = sys.argv[3:] == ["startup"]
listen_only = sys.argv[3:] == ["listen"]
first_search_only = sys.argv[3:] == ["first-search"]
probe = f"{bin_dir}/lumiqo-startup-probe"
outside = f"{bin_dir}/lumiqo-outside-probe"


def run(*command, env=None):
    """Runs a benchmark program; returns its "name value" lines as a dict."""
    done = subprocess.run(command, capture_output=True, text=True, timeout=300, env=env)
    if done.returncode != 0:
        sys.exit(f"bench: {' '.join(command)} failed:\n{done.stdout}{done.stderr}")
    return {m[1]: float(m[2]) for m in re.finditer(r"^(\w+) ([-\d.]+)$", done.stdout, re.M)}


def wayland_road():
    """The road on a compositor of its own (tests/wayland/run), natively and
    through Xwayland: the longest time with no window on screen, as the
    program saw it and, natively, as the compositor's log shows it."""
    script = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "wayland", "run")
    done = subprocess.run([script, bin_dir], capture_output=True, text=True, timeout=300)
    if done.returncode != 0:
        sys.exit(f"bench: the Wayland road failed:\n{done.stdout}{done.stderr}")
    figures, platform = {}, None
    for line in done.stdout.splitlines():
        header = re.match(r"^(wayland|xcb):$", line)
        if header:
            platform = header[1]
        figure = re.match(r"^(?:\S+: )?(longest_without_window_ms|compositor_longest_without_window_ms) ([\d.]+)$",
                          line)
        if figure and platform:
            figures[f"{platform}_{figure[1]}"] = float(figure[2])
    return figures


def with_accessibility():
    """The environment of a run with the engine's pages shown to assistive
    technology, though none listens: what that costs."""
    env = dict(os.environ)
    env["QTWEBENGINE_ENABLE_LINUX_ACCESSIBILITY"] = "1"
    return env


SOUND_SERVER = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "support", "sound-server")


class SinkListener:
    """Records the sound server's null sink from its monitor and tells when
    sound first came after a moment, on time.monotonic()'s clock. Samples
    are placed on the clock by the earliest each chunk can have been played:
    delays only ever make a chunk late."""
    RATE = 16000
    # Sound is a 10 ms frame above the floor; its onset is the first 1 ms
    # window, to the sample, at half the level that follows. Relative, so
    # that the tone's onset is found alike at any volume, and not the
    # decoder's faint lead-in before it.
    FRAME = RATE // 100
    WINDOW = RATE // 1000
    FLOOR = 150
    SETTLED_MS = (10, 50)

    def __init__(self):
        self.parec = subprocess.Popen(["parec", "--device=lumiqo_test.monitor", "--raw", "--format=s16le",
                                       "--channels=1", f"--rate={self.RATE}", "--latency-msec=2",
                                       "--process-time-msec=1"],
                                      stdout=subprocess.PIPE)
        self.pcm = bytearray()
        self.start = None
        self.lock = threading.Lock()
        self.reader = threading.Thread(target=self._read, daemon=True)
        self.reader.start()
        deadline = time.monotonic() + 10
        while self.start is None and time.monotonic() < deadline:
            time.sleep(0.01)

    def _read(self):
        while True:
            chunk = os.read(self.parec.stdout.fileno(), 4096)
            if not chunk:
                return
            now = time.monotonic()
            with self.lock:
                self.pcm += chunk
                start = now - len(self.pcm) / 2 / self.RATE
                self.start = start if self.start is None else min(self.start, start)

    @classmethod
    def onset(cls, samples, frame_at):
        """The first sample of the window that reaches half the settled level
        after the loud frame at frame_at, searched from one frame before it;
        None until the settled stretch has been recorded."""
        settled = [frame_at + ms * cls.WINDOW for ms in range(*cls.SETTLED_MS)]
        if settled[-1] + cls.WINDOW > len(samples):
            return None
        level = statistics.median(sum(v * v for v in samples[i:i + cls.WINDOW]) for i in settled)
        index = max(0, frame_at - cls.FRAME)
        power = sum(v * v for v in samples[index:index + cls.WINDOW])
        while power * 4 < level:
            power += samples[index + cls.WINDOW] ** 2 - samples[index] ** 2
            index += 1
        return index

    def first_sound_after(self, moment, timeout=10):
        """Seconds from the moment to the onset of the first sound, or None."""
        deadline = time.monotonic() + timeout
        index = None
        while time.monotonic() < deadline:
            with self.lock:
                pcm, start = bytes(self.pcm), self.start
            if index is None:
                index = begin = max(0, int((moment - start) * self.RATE))
            samples = memoryview(pcm).cast("h")
            while index + self.FRAME <= len(samples):
                power = sum(v * v for v in samples[index:index + self.FRAME]) / self.FRAME
                if power > self.FLOOR * self.FLOOR:
                    at = self.onset(samples, index)
                    if at is None:
                        break
                    return start + max(begin, at) / self.RATE - moment
                index += self.FRAME
            time.sleep(0.02)
        return None

    def close(self):
        self.parec.terminate()
        self.parec.wait()


def listening(host):
    """"试听" pressed through the X server → the first audible sample at the
    sink, for the first press of a fresh Lumiqo and a later one, beside a bare
    gst-launch-1.0 playbin of the same link started at the same moment (one
    each time), on a PipeWire of the run's own."""
    link = f"http://{host}/resource/lumiqo/1001.mp3"
    folder = tempfile.mkdtemp(prefix="lumiqo-sound-", dir="/tmp")
    started = subprocess.run([SOUND_SERVER, "start", "pipewire", folder], capture_output=True, text=True)
    if started.returncode != 0:
        sys.exit(f"bench: no sound server:\n{started.stderr}")
    env = dict(os.environ)
    env["PULSE_SERVER"] = started.stdout.strip().split("=", 1)[1]
    os.environ["PULSE_SERVER"] = env["PULSE_SERVER"]
    figures = {}
    listener = SinkListener()
    try:
        def bare():
            pressed = time.monotonic()
            gst = subprocess.Popen(["gst-launch-1.0", "-q", "playbin", f"uri={link}", "flags=audio+buffering",
                                    "audio-sink=pulsesink"], env=env, stdout=subprocess.DEVNULL,
                                   stderr=subprocess.DEVNULL)
            heard = listener.first_sound_after(pressed)
            gst.wait(timeout=30)
            return heard

        figures["bare_playbin_first_sound_ms"] = bare() * 1000
        lumiqo = subprocess.Popen([f"{bin_dir}/lumiqo-bench", "listen", host], env=env, stdout=subprocess.PIPE,
                                  text=True)
        where = {}
        while len(where) < 2:
            line = lumiqo.stdout.readline()
            if not line:
                sys.exit("bench: lumiqo-bench listen did not show its window")
            name, value = line.split()
            where[name] = value
        for press in ("first", "later"):
            pressed = time.monotonic()
            subprocess.run(["xdotool", "mousemove", where["listen_button_x"], where["listen_button_y"], "click",
                            "1"], check=True)
            heard = listener.first_sound_after(pressed)
            figures[f"{press}_press_first_sound_ms"] = heard * 1000 if heard is not None else float("nan")
            # The tone to its end, then the same link again.
            time.sleep(5)
        lumiqo.terminate()
        lumiqo.wait(timeout=30)
        figures["bare_playbin_later_sound_ms"] = bare() * 1000
    finally:
        listener.close()
        subprocess.run([SOUND_SERVER, "stop", folder])
        shutil.rmtree(folder, ignore_errors=True)
        del os.environ["PULSE_SERVER"]
    return figures


SOAK_CYCLES = 200


def soak(cycles):
    """Tree PSS after 20 search-resolve cycles and after the last, and the
    private memory of the browser process and of the renderers then."""
    done = subprocess.run([f"{bin_dir}/lumiqo-bench", "soak", "-", str(cycles)], capture_output=True, text=True,
                          timeout=1800)
    if done.returncode != 0:
        sys.exit(f"bench: the soak failed:\n{done.stdout}{done.stderr}")
    memory = {int(m[1]): [float(m[2]), float(m[3]), float(m[4])] for m in re.finditer(
        r"^cycle +(\d+): tree PSS ([\d.]+) MiB.*; private: browser ([\d.]+) MiB, renderers ([\d.]+) MiB$",
        done.stdout, re.M)}
    figures = {}
    for when, cycle in (("20", 20), ("last", cycles)):
        for name, value in zip(("pss", "private_browser", "private_renderers"), memory[cycle]):
            figures[f"soak_{name}_after_{when}_mib"] = [value]
    return figures


seen = defaultdict(list)


def record(prefix, figures):
    for name, value in figures.items():
        seen[prefix + name].append(value)


def startup_pair():
    """Lumiqo's start and the bare window's, one after the other."""
    record("lumiqo_", run(probe, "2", f"{bin_dir}/lumiqo"))
    record("bare_", run(probe, "2", f"{bin_dir}/lumiqo-bare-window"))


def print_rows(rows):
    print(f"{'figure':40} {'Lumiqo':>12} {'baseline':>12}  {'ratio':>6} {'target':>7}  baseline is")
    for name, ours, unit, base, what, target in rows:
        ratio = ours / base if base else float("nan")
        mark = "" if target is None else ("ok" if ratio <= target else "OVER")
        bound = "" if target is None else "≤" + str(target)
        print(f"{name:40} {ours:9.1f} {unit:3} {base:8.1f} {unit:3} {ratio:6.2f} {bound:>7} {mark:4} {what}")


def startup_rows(m):
    return [
        ("exec → main window mapped", m["lumiqo_mapped_ms"], "ms", m["bare_mapped_ms"], "bare window", 1.05),
        ("idle PSS of the tree, 2 s after start", m["lumiqo_idle_pss_mib"], "MiB", m["bare_idle_pss_mib"],
         "bare window", 1.1),
    ]


def private_rows(m, ours, base, what):
    """Beside a tree's PSS, the private memory of the browser process and of
    the renderers (bench/README.md): figures to read, not targets."""
    return [(f"  {label}, private dirty", m[ours.format(kind)], "MiB", m[base.format(kind)], what, None)
            for kind, label in (("browser", "browser process"), ("renderers", "renderers"))]


if startup_only:
    for i in range(runs):
        startup_pair()
    m = {name: statistics.median(values) for name, values in seen.items()}
    print(f"\nMedians of {runs} interleaved start-ups")
    print_rows(startup_rows(m))
    sys.exit(0)

standin = subprocess.Popen([f"{bin_dir}/lumiqo-standin"], stdout=subprocess.PIPE, text=True)
try:
    host = re.search(r"http://(\S+)", standin.stdout.readline())[1]
    if first_search_only:
        for i in range(runs):
            record("", run(f"{bin_dir}/lumiqo-bench", "typing", host))
            record("", run(outside, "road", "5", f"{bin_dir}/lumiqo-demo", host))
            print(f"run {i + 1} of {runs}: first {seen['first_search_ms'][-1]:.1f} ms, later "
                  f"{seen['later_search_ms'][-1]:.1f} ms, typing stall {seen['typing_stall_ms'][-1]:.1f} ms",
                  file=sys.stderr)
        print(f"\nMedians of {runs} runs (lowest–highest); the road's times as the screen shows them")
        for name, key in (("first search, typed through the IME", "first_search_ms"),
                          ("later search (press → list shown)", "later_search_ms"),
                          ("longest main-thread stall while typing", "typing_stall_ms")):
            values = seen[key]
            print(f"{name:40} {statistics.median(values):9.1f} ms ({min(values):.1f}–{max(values):.1f})")
        ratios = [f / l for f, l in zip(seen["first_search_ms"], seen["later_search_ms"])]
        print(f"{'first search against the later, per run':40} {statistics.median(ratios):9.2f}    "
              f"({min(ratios):.2f}–{max(ratios):.2f}) target ≤2")
        if statistics.median(seen["typed_through_input_method"]) < 1:
            print("warning: the input method did not make 晴天 of the keys", file=sys.stderr)
        sys.exit(0)
    list_url = f"http://{host}/ws/NSearch?type=all&catalog=yueku2016&key=qingtian"
    reply_url = f"http://{host}/webmusic/st/getNewMuiseByRid?rid=MUSIC_1001"
    for i in range(runs if listen_only else 0):
        record("", listening(host))
        print(f"run {i + 1} of {runs}: " + " ".join(f"{name} {values[-1]:.1f}" for name, values in seen.items()),
              file=sys.stderr)
    for i in range(0 if listen_only else runs):
        startup_pair()
        record("", run(f"{bin_dir}/lumiqo-bench", "typing", host))
        record("", run(outside, "road", "5", f"{bin_dir}/lumiqo-demo", host))
        record("hurried_", run(outside, "hurried", "1", f"{bin_dir}/lumiqo-demo", host))
        record("view_list_", run(outside, "clicks", "7", f"{bin_dir}/lumiqo-bare-view", "--clicks", list_url))
        record("view_reply_", run(outside, "clicks", "7", f"{bin_dir}/lumiqo-bare-view", "--clicks", reply_url))
        record("a11y_", run(outside, "road", "5", f"{bin_dir}/lumiqo-demo", host, env=with_accessibility()))
        record("", run(f"{bin_dir}/lumiqo-bench", "road", host, "21"))
        record("view_", run(f"{bin_dir}/lumiqo-bare-view", list_url, "9"))
        record("", run(f"{bin_dir}/lumiqo-reply-bench", "3"))
        record("", run(f"{bin_dir}/lumiqo-bench", "copy", host, "5"))
        record("", listening(host))
        record("", wayland_road())
        print(f"run {i + 1} of {runs} done", file=sys.stderr)
    # Growth over a long session: once, not in every run, for its length.
    if not listen_only:
        seen.update(soak(SOAK_CYCLES))
finally:
    standin.terminate()

m = {name: statistics.median(values) for name, values in seen.items()}
listening_rows = [
    ("试听, first press → sound at the sink", m["first_press_first_sound_ms"], "ms",
     m["bare_playbin_first_sound_ms"], "bare gst-launch playbin", 1.2),
    ("试听, later press → sound at the sink", m["later_press_first_sound_ms"], "ms",
     m["bare_playbin_later_sound_ms"], "bare gst-launch playbin", 1.2),
]
if listen_only:
    print(f"\nMedians of {runs} interleaved runs")
    print_rows(listening_rows)
    for name, values in seen.items():
        print(f"  {name:38} {min(values):7.1f} – {max(values):7.1f} ms")
    sys.exit(0)
if m["typed_through_input_method"] < 1:
    print("warning: the input method did not make 晴天 of the keys; the road ran without it", file=sys.stderr)
rows = startup_rows(m) + [
    ("first search, typed through the IME", m["first_search_ms"], "ms", m["later_search_ms"], "later search", 2),
    ("hurried first search (press at once)", m["hurried_first_search_ms"], "ms", m["view_list_cold_load_ms"],
     "bare view program, start → list", 0.85),
    ("later search (press → list shown)", m["later_search_ms"], "ms", m["view_list_warm_load_ms"],
     "bare view, warm list load", 2),
    ("resolution (press → main window)", m["resolution_ms"], "ms", m["view_reply_warm_load_ms"],
     "bare view, warm reply load", 1),
    ("later search, pages shown to ATs", m["a11y_later_search_ms"], "ms", m["later_search_ms"],
     "later search without", None),
    ("tree PSS, selection window open", m["pss_open_mib"], "MiB", m["view_tree_pss_mib"],
     "bare view showing the list", 1.3),
    *private_rows(m, "private_{}_open_mib", "view_private_{}_mib", "the same of the bare view"),
    ("tree PSS after 20 cycles", m["pss_after_20_mib"], "MiB", m["pss_after_1_mib"], "after the first cycle", 1.1),
    *private_rows(m, "private_{}_after_20_mib", "private_{}_after_1_mib", "the same after the first cycle"),
    (f"tree PSS after {SOAK_CYCLES} cycles (one soak)", m["soak_pss_after_last_mib"], "MiB",
     m["soak_pss_after_20_mib"], "the same soak after 20", 1.1),
    *private_rows(m, "soak_private_{}_after_last_mib", "soak_private_{}_after_20_mib", "the same soak after 20"),
    ("reading a 32 MB reply, worst case", m["reply_read_32mb_ms"], "ms", m["reply_utf8_32mb_ms"],
     "its bytes decoded as UTF-8 alone", None),
    ("一键复制 of a 2 MiB link (press → box)", m["copy_longest_link_ms"], "ms", m["copy_short_link_ms"],
     "the same for a short link", None),
    ("  the same, focus in the link's box", m["copy_longest_link_from_box_ms"], "ms",
     m["copy_short_link_from_box_ms"], "the same for a short link", None),
    ("a repaint of the link's box, 2 MiB", m["paint_longest_link_ms"], "ms", m["paint_short_link_ms"],
     "the same for a short link", None),
] + listening_rows
print(f"\nMedians of {runs} interleaved runs; the road's times as the screen shows them")
print_rows(rows)
absolute = [
    ("longest time with no window on screen", m["no_window_ms"], "ms", 50),
    ("longest main-thread stall while typing", m["typing_stall_ms"], "ms", 50),
    ("maps of the selection window per search", m["maps_per_search"], "", 1),
    ("no window on screen, native Wayland", m["wayland_longest_without_window_ms"], "ms", 50),
    ("  the same, as the compositor shows it", m["wayland_compositor_longest_without_window_ms"], "ms", 50),
    ("no window on screen, through Xwayland", m["xcb_longest_without_window_ms"], "ms", 50),
    ("一键复制 of a 2 MiB link, slower of both", max(m["copy_longest_link_ms"], m["copy_longest_link_from_box_ms"]),
     "ms", 500),
]
for name, value, unit, target in absolute:
    print(f"{name:40} {value:9.1f} {unit:3} {'':12}  {'':6} {'≤' + str(target):>7} {'ok' if value <= target else 'OVER'}")
