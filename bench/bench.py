#!/usr/bin/env python3
"""Lumiqo's figures beside their bare baselines, measured in the same run,
interleaved, N times each; prints medians and ratios. Called by scripts/bench
under a display and an input method (bench/with-ibus), with the build's bin
folder and N.

Times of the search road are taken from outside, as the screen shows them
(lumiqo-outside-probe, with real keys and clicks through the X server);
memory and the main thread's stalls are read inside the programs."""
import os
import re
import statistics
import subprocess
import sys
from collections import defaultdict

bin_dir, runs = sys.argv[1], int(sys.argv[2])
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


SOAK_CYCLES = 200


def soak(cycles):
    """Tree PSS after 20 search-resolve cycles and after the last."""
    done = subprocess.run([f"{bin_dir}/lumiqo-bench", "soak", "-", str(cycles)], capture_output=True, text=True,
                          timeout=1800)
    if done.returncode != 0:
        sys.exit(f"bench: the soak failed:\n{done.stdout}{done.stderr}")
    pss = {int(m[1]): float(m[2]) for m in re.finditer(r"^cycle +(\d+): tree PSS ([\d.]+) MiB", done.stdout, re.M)}
    return {"soak_pss_after_20_mib": [pss[20]], "soak_pss_after_last_mib": [pss[cycles]]}


standin = subprocess.Popen([f"{bin_dir}/lumiqo-standin"], stdout=subprocess.PIPE, text=True)
try:
    host = re.search(r"http://(\S+)", standin.stdout.readline())[1]
    list_url = f"http://{host}/ws/NSearch?type=all&catalog=yueku2016&key=qingtian"
    reply_url = f"http://{host}/webmusic/st/getNewMuiseByRid?rid=MUSIC_1001"
    seen = defaultdict(list)

    def record(prefix, figures):
        for name, value in figures.items():
            seen[prefix + name].append(value)

    for i in range(runs):
        record("lumiqo_", run(probe, "2", f"{bin_dir}/lumiqo"))
        record("bare_", run(probe, "2", f"{bin_dir}/lumiqo-bare-window"))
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
        record("", wayland_road())
        print(f"run {i + 1} of {runs} done", file=sys.stderr)
    # Growth over a long session: once, not in every run, for its length.
    seen.update(soak(SOAK_CYCLES))
finally:
    standin.terminate()

m = {name: statistics.median(values) for name, values in seen.items()}
if m["typed_through_input_method"] < 1:
    print("warning: the input method did not make 晴天 of the keys; the road ran without it", file=sys.stderr)
rows = [
    ("exec → main window mapped", m["lumiqo_mapped_ms"], "ms", m["bare_mapped_ms"], "bare window", 1.15),
    ("idle PSS of the tree, 2 s after start", m["lumiqo_idle_pss_mib"], "MiB", m["bare_idle_pss_mib"],
     "bare window", 1.25),
    ("first search, typed through the IME", m["first_search_ms"], "ms", m["later_search_ms"], "later search", 1.2),
    ("hurried first search (press at once)", m["hurried_first_search_ms"], "ms", m["view_list_cold_load_ms"],
     "bare view program, start → list", 0.5),
    ("later search (press → list shown)", m["later_search_ms"], "ms", m["view_list_warm_load_ms"],
     "bare view, warm list load", 2),
    ("resolution (press → main window)", m["resolution_ms"], "ms", m["view_reply_warm_load_ms"],
     "bare view, warm reply load", 1),
    ("later search, pages shown to ATs", m["a11y_later_search_ms"], "ms", m["later_search_ms"],
     "later search without", None),
    ("tree PSS, selection window open", m["open_pss_mib"], "MiB", m["view_tree_pss_mib"],
     "bare view showing the list", 1.3),
    ("tree PSS after 20 cycles", m["pss_after_20_mib"], "MiB", m["pss_after_1_mib"], "after the first cycle", 1.1),
    (f"tree PSS after {SOAK_CYCLES} cycles (one soak)", m["soak_pss_after_last_mib"], "MiB",
     m["soak_pss_after_20_mib"], "the same soak after 20", 1.1),
    ("reading a 32 MB reply, worst case", m["reply_read_32mb_ms"], "ms", m["reply_utf8_32mb_ms"],
     "its bytes decoded as UTF-8 alone", None),
    ("一键复制 of a 2 MiB link (press → box)", m["copy_longest_link_ms"], "ms", m["copy_short_link_ms"],
     "the same for a short link", None),
    ("  the same, focus in the link's box", m["copy_longest_link_from_box_ms"], "ms",
     m["copy_short_link_from_box_ms"], "the same for a short link", None),
    ("a repaint of the link's box, 2 MiB", m["paint_longest_link_ms"], "ms", m["paint_short_link_ms"],
     "the same for a short link", None),
]
print(f"\nMedians of {runs} interleaved runs; the road's times as the screen shows them")
print(f"{'figure':40} {'Lumiqo':>12} {'baseline':>12}  {'ratio':>6} {'target':>7}  baseline is")
for name, ours, unit, base, what, target in rows:
    ratio = ours / base if base else float("nan")
    mark = "" if target is None else ("ok" if ratio <= target else "OVER")
    bound = "" if target is None else "≤" + str(target)
    print(f"{name:40} {ours:9.1f} {unit:3} {base:8.1f} {unit:3} {ratio:6.2f} {bound:>7} {mark:4} {what}")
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
