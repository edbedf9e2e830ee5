#!/usr/bin/python3
"""Lumiqo as a screen reader user meets it, over the real accessibility bus.

Reads the names, roles and actions of the main window's controls, presses
the help picture and the tutorial line through the bus, opens every window
with its key, then walks the whole road with the keyboard and the bus only:
types a name, presses Enter, finds the song link in the result list, follows
it with focus and Enter, presses "选择完毕" and reads the link from the main
window. Then plays the link with the player's keys, and chooses a song that
has no MP3. Along the way it listens to the bus as a screen reader does: the
link, the song page, the failed choice and the player's states are
announced.

    road.py PROGRAM      (PROGRAM: lumiqo-demo, which brings its own stand-in)

Run by tests/a11y/run on a private D-Bus session; exits non-zero on the first
expectation that does not hold.
"""
import os
import re
import subprocess
import sys
import time

import pyatspi
from gi.repository import GLib

TIMEOUT = 30
MAIN_TITLE = "Lumiqo 可免费添加QQ背景音乐"
SELECTION_TITLES = ("歌曲选择页面", "请稍等。。。", "请选择歌曲")

# What a screen reader hears of the main window: role, name, actions it must
# offer.
MAIN_CONTROLS = [
    ("panel", "音乐搜索", []),
    ("text", "请输入歌名", ["SetFocus"]),
    ("push button", "确定", ["Press"]),
    ("panel", "歌曲链接生成", []),
    ("text", "歌曲链接", ["SetFocus"]),
    ("push button", "清空", ["Press"]),
    ("push button", "一键复制", ["Press"]),
    ("panel", "生成链接完成后试听", []),
    ("push button", "试听", ["Press"]),
    ("tool bar", "试听播放器", ["SetFocus"]),
    ("push button", "播放", ["Press"]),
    ("push button", "暂停", ["Press"]),
    ("push button", "停止", ["Press"]),
    ("slider", "播放进度", []),
    ("slider", "音量", []),
    ("status bar", "播放状态", []),
    ("panel", "作者信息", []),
    ("push button", "QQ 联系方式", ["Press"]),
    ("push button", "微信联系方式", ["Press"]),
    ("push button", "帮助", ["Press"]),
]


def fail(message):
    print(f"accessibility: {message}", file=sys.stderr)
    sys.exit(1)


PICTURES = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "resources", "pictures")
SONG_PAGE_OPENED = "已打开歌曲页面，可以点击选择完毕"
PLAYER_KEYS = "空格键播放或暂停，S 键停止，上下方向键调节音量，左右方向键快退或快进"


def pump():
    """Delivers the bus events that arrived meanwhile to the listeners."""
    context = GLib.MainContext.default()
    while context.pending():
        context.iteration(False)


def poll(find, timeout):
    """What find() returns once it is true, or None after timeout seconds."""
    deadline = time.monotonic() + timeout
    while True:
        pump()
        try:
            found = find()
        except Exception:  # objects come and go while windows are built
            found = None
        if found or time.monotonic() >= deadline:
            return found or None
        time.sleep(0.1)


def wait_for(what, find, timeout=TIMEOUT):
    found = poll(find, timeout)
    if not found:
        fail(f"timed out waiting for {what}")
    return found


def children(accessible):
    return [accessible.getChildAtIndex(i) for i in range(accessible.childCount)]


def descendants(accessible, depth=0):
    for child in children(accessible):
        if child is None:
            continue
        yield child
        if depth < 20:
            yield from descendants(child, depth + 1)


def role_name(accessible):
    """The role's name as AT-SPI before 2.50 gave it: later ones (Debian 13)
    call a push button a "button"."""
    if accessible.getRole() == pyatspi.ROLE_PUSH_BUTTON:
        return "push button"
    return accessible.getRoleName()


def find(root, role, name):
    for accessible in descendants(root):
        if role_name(accessible) == role and accessible.name == name:
            return accessible
    return None


def actions(accessible):
    try:
        action = accessible.queryAction()
    except NotImplementedError:
        return []
    return [action.getName(i) for i in range(action.nActions)]


def do(accessible, name):
    action = accessible.queryAction()
    names = [action.getName(i) for i in range(action.nActions)]
    if name not in names:
        fail(f"{accessible.name!r} offers no {name} action, only {names}")
    action.doAction(names.index(name))


def has_state(accessible, state):
    return accessible.getState().contains(state)


def keys(*names):
    subprocess.run(["xdotool", "key", "--delay", "60", *names], check=True)


def focus_window(title):
    """Gives an X window of ours the keyboard focus (there is no window
    manager to do it when another window closes)."""
    subprocess.run(["xdotool", "search", "--name", f"^{re.escape(title)}$", "windowfocus", "--sync"],
                   check=True, stdout=subprocess.DEVNULL)


def key_binding(accessible):
    action = accessible.queryAction()
    return action.getKeyBinding(0)


def text_of(accessible):
    return accessible.queryText().getText(0, -1)


def decoded(picture):
    """What a QR code picture holds, read as a phone would read it."""
    result = subprocess.run(["zbarimg", "--quiet", "--raw", os.path.join(PICTURES, picture)],
                            check=True, capture_output=True, text=True)
    return result.stdout.strip()


class Announcements:
    """What a screen reader is told away from its focus: notifications shown
    by the application, by their text."""

    def __init__(self, pid):
        self.pid = pid
        self.heard = []
        pyatspi.Registry.registerEventListener(self._showing, "object:state-changed:showing")

    def _showing(self, event):
        try:
            if event.detail1 and event.source.getRole() == pyatspi.ROLE_NOTIFICATION \
                    and event.source.get_process_id() == self.pid:
                self.heard.append(event.source.name)
        except Exception:  # the source may be gone already
            pass

    def wait(self, text):
        wait_for(f"the announcement {text!r} (heard so far: {self.heard})", lambda: text in self.heard)

    def clear(self):
        pump()
        self.heard.clear()


class TextChanges:
    """Text inserted into one object, as the bus reports it."""

    def __init__(self, accessible):
        self.accessible = accessible
        self.inserted = []
        pyatspi.Registry.registerEventListener(self._changed, "object:text-changed:insert")

    def _changed(self, event):
        try:
            if event.source == self.accessible:
                self.inserted.append(event.any_data)
        except Exception:
            pass


def type_text(text):
    subprocess.run(["xdotool", "type", "--delay", "60", text], check=True)


class Lumiqo:
    def __init__(self, program, host=None, wait_on_bus=True):
        self.process = subprocess.Popen([program] + ([host] if host else []), stdout=subprocess.PIPE, text=True)
        line = self.process.stdout.readline()
        found = re.search(r"http://(\S+)", line)
        if not found:
            fail(f"the program did not say where its stand-in is: {line!r}")
        self.host = found[1]
        if wait_on_bus:
            self.app = wait_for("the application on the bus", self.find_app)
            self.announcements = Announcements(self.process.pid)

    def find_app(self):
        desktop = pyatspi.Registry.getDesktop(0)
        for app in children(desktop):
            if app is not None and app.get_process_id() == self.process.pid:
                return app
        return None

    def window(self, *titles):
        for window in children(self.app):
            if window is not None and window.name in titles:
                return window
        return None

    def wait_window(self, *titles):
        return wait_for(f"a window titled {titles}", lambda: self.window(*titles))

    def search(self, name):
        """Types the name into the main window and presses Enter; returns the
        selection window."""
        do(find(self.wait_window(MAIN_TITLE), "text", "请输入歌名"), "SetFocus")
        type_text(name)
        keys("Return")
        return self.wait_window(*SELECTION_TITLES)

    def wait_gone(self, title):
        wait_for(f"the window {title!r} to close", lambda: self.window(title) is None)

    def close(self):
        self.process.terminate()
        self.process.wait(10)


def check_main_window(lumiqo):
    main = lumiqo.wait_window(MAIN_TITLE)
    for role, name, wanted in MAIN_CONTROLS:
        control = find(main, role, name)
        if control is None:
            fail(f"no {role} named {name!r} in the main window")
        missing = [action for action in wanted if action not in actions(control)]
        if missing:
            fail(f"{name!r} lacks the actions {missing}")
    print("main window: every control named, with its actions")


def check_pictures_and_tutorial_line(lumiqo):
    main = lumiqo.window(MAIN_TITLE)
    do(find(main, "push button", "帮助"), "Press")
    help_window = lumiqo.wait_window("帮助")
    line = wait_for("the tutorial line", lambda: find(help_window, "push button", "QQ空间添加背景音乐的方法 点击查看"))
    do(line, "Press")
    lumiqo.wait_window("QQ空间添加音乐的方法 3步")
    # Escape closes the window that has the focus: the tutorial, then help.
    keys("Escape")
    lumiqo.wait_gone("QQ空间添加音乐的方法 3步")
    do(find(main, "push button", "QQ 联系方式"), "Press")
    qq = lumiqo.wait_window("添加QQ")
    if find(qq, "image", "QQ 二维码") is None:
        fail("the QQ window's picture is not named")
    keys("Escape")
    lumiqo.wait_gone("添加QQ")
    print("pictures and the tutorial line: pressed through the bus; Escape closes")


TUTORIAL_TITLE = "QQ空间添加音乐的方法 3步"
TUTORIAL_LINE = "QQ空间添加背景音乐的方法 点击查看"
# The contact pictures: name, key, the window it opens, its code's picture
# and the name of the code in that window.
CONTACTS = [
    ("QQ 联系方式", "Alt+Q", "添加QQ", "qq-code.jpg", "QQ 二维码"),
    ("微信联系方式", "Alt+W", "添加微信", "wechat-code.jpg", "微信二维码"),
]


def check_keys(lumiqo):
    main = lumiqo.window(MAIN_TITLE)
    for name, key, title, picture, code_name in CONTACTS:
        control = find(main, "push button", name)
        if key_binding(control) != key:
            fail(f"{name!r} names the key {key_binding(control)!r}, not {key!r}")
        if key not in control.description:
            fail(f"the tooltip of {name!r} does not name {key}: {control.description!r}")
        focus_window(MAIN_TITLE)
        keys(key.lower())
        window = lumiqo.wait_window(title)
        if role_name(window) != "dialog":
            fail(f"the window {title!r} is a {role_name(window)}, not a dialog read on opening")
        # What a sighted user gets by scanning the code, a blind one hears.
        said = "二维码：" + decoded(picture)
        if window.description != said:
            fail(f"the window {title!r} says {window.description!r}, not {said!r}")
        code = find(window, "image", code_name)
        if code is None or code.description != said:
            fail(f"the code in {title!r} does not say {said!r}")
        keys("Escape")
        lumiqo.wait_gone(title)

    help_picture = find(main, "push button", "帮助")
    if key_binding(help_picture) != "F1":
        fail(f"the help picture names the key {key_binding(help_picture)!r}, not F1")
    focus_window(MAIN_TITLE)
    keys("F1")
    help_window = lumiqo.wait_window("帮助")
    if role_name(help_window) != "dialog":
        fail(f"the help window is a {role_name(help_window)}, not a dialog read on opening")
    line = wait_for("the tutorial line", lambda: find(help_window, "push button", TUTORIAL_LINE))
    if key_binding(line) != "Alt+J":
        fail(f"the tutorial line names the key {key_binding(line)!r}, not Alt+J")
    # The help window has no Tab cycle: the line holds the focus, Enter opens.
    wait_for("the tutorial line to hold the focus", lambda: has_state(line, pyatspi.STATE_FOCUSED))
    for key in ("Return", "alt+j"):
        focus_window("帮助")
        keys(key)
        lumiqo.wait_window(TUTORIAL_TITLE)
        keys("Escape")
        lumiqo.wait_gone(TUTORIAL_TITLE)
    focus_window("帮助")
    keys("Escape")
    lumiqo.wait_gone("帮助")
    print("keys: Alt+Q, Alt+W, F1, and Enter and Alt+J in the help open their windows, each named")


def walk_the_road(lumiqo):
    selection = lumiqo.search("qingtian")
    link = wait_for("the song link in the result list", lambda: find(selection, "link", "晴天"))
    # Into the page and onto its first link with the keyboard, as the
    # screen reader reports it, and along it with Enter. The engine of Qt 6.4
    # (Chromium 102) needs two Tabs for it, that of Qt 6.8 (Chromium 122) one.
    keys("Tab")
    if not poll(lambda: has_state(link, pyatspi.STATE_FOCUSED), 2):
        keys("Tab")
    wait_for("the link to have the focus", lambda: has_state(link, pyatspi.STATE_FOCUSED))
    lumiqo.announcements.clear()
    keys("Return")
    choose = find(selection, "push button", "选择完毕")
    wait_for("选择完毕 to be enabled on the song page", lambda: has_state(choose, pyatspi.STATE_ENABLED))
    # Nothing on the song page takes the focus: that the choice can be made
    # now is announced.
    lumiqo.announcements.wait(SONG_PAGE_OPENED)
    lumiqo.announcements.clear()
    do(choose, "Press")
    expected = f"http://{lumiqo.host}/resource/lumiqo/1001.mp3"
    box = find(lumiqo.wait_window(MAIN_TITLE), "text", "歌曲链接")
    text = wait_for("the link in the main window", lambda: box.queryText().getText(0, -1) == expected and expected)
    # The link arrives away from the focus: it is announced.
    lumiqo.announcements.wait(f"歌曲链接已生成：{expected}")
    print(f"road: typed, chosen and resolved with the keyboard and the bus only, and announced: {text}")


def check_player(lumiqo):
    main = lumiqo.wait_window(MAIN_TITLE)
    bar = find(main, "tool bar", "试听播放器")
    if bar.description != PLAYER_KEYS:
        fail(f"the player's keys are not named: {bar.description!r}")
    status = find(main, "status bar", "播放状态")
    changes = TextChanges(status)
    volume = find(main, "slider", "音量").queryValue()
    position = find(main, "slider", "播放进度").queryValue()

    def expect_state(state):
        wait_for(f"the player's state {state!r}", lambda: text_of(status) == state)
        wait_for(f"the text change to {state!r}", lambda: state in changes.inserted)
        lumiqo.announcements.wait(state)

    lumiqo.announcements.clear()
    focus_window(MAIN_TITLE)
    do(find(main, "push button", "试听"), "Press")
    expect_state("正在播放")
    do(bar, "SetFocus")
    wait_for("the player to hold the focus", lambda: has_state(bar, pyatspi.STATE_FOCUSED))
    keys("space")
    expect_state("已暂停")
    # Paused, the position stays where the keys put it.
    for key, change in (("Up", 10), ("Down", -10)):
        wanted = volume.currentValue + change
        keys(key)
        wait_for(f"the volume {wanted}", lambda: volume.currentValue == wanted)
        lumiqo.announcements.wait(f"音量 {wanted:.0f}")
    for key, change in (("Right", 5000), ("Left", -5000)):
        wanted = min(max(position.currentValue + change, 0), position.maximumValue)
        keys(key)
        wait_for(f"the position {wanted}", lambda: position.currentValue == wanted)
    keys("space")
    expect_state("正在播放")
    keys("s")
    expect_state("已停止")
    print("player: Space, S, Up, Down, Left and Right work; its states are shown, changed and announced")


NO_MP3 = "没有找到这首歌的 MP3 链接，请返回列表重新选择"


def check_failed_choice(lumiqo):
    lumiqo.wait_window(MAIN_TITLE)
    focus_window(MAIN_TITLE)
    selection = lumiqo.search("meiyou")
    link = wait_for("the song without an MP3", lambda: find(selection, "link", "没有 MP3 的歌"))
    # Onto the link as a screen reader puts its user there, through the bus:
    # the keyboard follows, and Enter goes along the link.
    do(link, "SetFocus")
    wait_for("the link to have the focus", lambda: has_state(link, pyatspi.STATE_FOCUSED))
    back = find(selection, "push button", "返回列表重新选择")
    wait_for("the keyboard to leave 返回列表重新选择", lambda: not has_state(back, pyatspi.STATE_FOCUSED))
    # The screen reader is left on the link, not on the page's view.
    wait_for("the link to keep the focus", lambda: has_state(link, pyatspi.STATE_FOCUSED))
    keys("Return")
    choose = find(selection, "push button", "选择完毕")
    wait_for("选择完毕 to be enabled on the song page", lambda: has_state(choose, pyatspi.STATE_ENABLED))
    lumiqo.announcements.clear()
    do(choose, "Press")
    lumiqo.announcements.wait(NO_MP3)
    if lumiqo.window(*SELECTION_TITLES) is None:
        fail("the selection window closed on a reply without an MP3")
    print("a choice without an MP3 is announced; the selection window stays")


# The list's own script puts the focus on a link as it loads.
FOCUSING_LIST = "setTimeout(function () { document.getElementById('song-1002').focus(); }, 300);"


def check_page_keeps_off_the_keyboard(program):
    """A page that focuses a link by itself does not take the keyboard: it
    stays on 返回列表重新选择, where Enter goes."""
    standin = subprocess.Popen([os.path.join(os.path.dirname(program), "lumiqo-standin"), "--list-script",
                                FOCUSING_LIST], stdout=subprocess.PIPE, text=True)
    try:
        host = re.search(r"http://(\S+)", standin.stdout.readline())[1]
        lumiqo = Lumiqo(program, host)
        try:
            selection = lumiqo.search("daoxiang")
            link = wait_for("the link the page focuses", lambda: find(selection, "link", "稻香（新窗口）"))
            wait_for("the page to focus its link", lambda: has_state(link, pyatspi.STATE_FOCUSED))
            back = find(selection, "push button", "返回列表重新选择")
            time.sleep(1)
            pump()
            if not has_state(back, pyatspi.STATE_FOCUSED):
                fail("a page that focuses its own link took the keyboard from 返回列表重新选择")
            print("a page that focuses its own link leaves the keyboard where it was")
        finally:
            lumiqo.close()
    finally:
        standin.terminate()
        standin.wait(10)


def main():
    if len(sys.argv) != 2:
        fail("usage: road.py PROGRAM")
    lumiqo = Lumiqo(sys.argv[1])
    try:
        check_main_window(lumiqo)
        check_pictures_and_tutorial_line(lumiqo)
        check_keys(lumiqo)
        walk_the_road(lumiqo)
        check_player(lumiqo)
        check_failed_choice(lumiqo)
    finally:
        lumiqo.close()
    check_page_keeps_off_the_keyboard(sys.argv[1])


if __name__ == "__main__":
    main()
