// Times the road of a search from outside, as a user sees it on the screen,
// with real clicks and keys through the X server:
//   lumiqo-outside-probe road SEARCHES COMMAND [ARGS...]
//     starts Lumiqo (COMMAND), types "qingtian" and a space (an input method
//     makes 晴天 of it), presses "确定" a second later, and walks SEARCHES
//     searches: each from the press to the list shown ("请选择歌曲"), then a
//     song opened with Tab and Enter and "选择完毕" pressed, until the main
//     window is mapped again. Prints first_search_ms, later_search_ms (median),
//     resolution_ms (median), no_window_ms (the longest time with no window of
//     the program on screen) and maps_per_search (the most).
//   lumiqo-outside-probe hurried SEARCHES COMMAND [ARGS...]
//     the same, but "确定" is pressed as soon as the name is typed, before
//     anything has had time to get ready.
//   lumiqo-outside-probe pending-keys|pending-again|pending-clear|pending-close 1 COMMAND [ARGS...]
//     a user faster than the program: "确定" pressed (with Enter) before the
//     search is ready, and keys, Enter, a click on "清空" or the close box
//     right after it; at start, and for pending-again right after the main
//     window has come back from a search. Prints what the screen showed
//     (searches_shown, box_over_main, exited_ms, maps_of_others); the stand-in's
//     log tells which searches were asked for (tests/outside/run).
//   lumiqo-outside-probe close-after-link MS COMMAND [ARGS...]
//     one search walked to its link, then the main window's close box
//     pressed MS after the main window came back (negative: -MS after
//     "选择完毕"). Prints exited_ms.
//   lumiqo-outside-probe clicks RUNS COMMAND [ARGS...]
//     starts a bare baseline (lumiqo-bare-view --clicks), times its cold
//     start until its title says the page has loaded, then RUNS clicks on
//     its button, each until its title says the page has loaded again.
//     Prints cold_load_ms and warm_load_ms (median).
// Asserts nothing.
#include "tools/outside/Median.h"
#include "tools/outside/XClient.h"

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <initializer_list>
#include <set>
#include <string>
#include <vector>

namespace {

using lumiqo::outside::Median;
using lumiqo::outside::NowMs;
using lumiqo::outside::XClient;

constexpr double kTimeoutMs = 30000;
// Where the layouts put the buttons the user clicks, on the screen: the main
// window's client area starts at (478, 185), the selection window's at
// (234, 56).
constexpr int kSearchX = 478 + 468, kSearchY = 185 + 56;
constexpr int kClearX = 478 + 131, kClearY = 185 + 176;
constexpr int kChooseX = 234 + 76, kChooseY = 56 + 24;
const std::string kMainTitle = "Lumiqo 可免费添加QQ背景音乐";
const std::string kListShown = "请选择歌曲";
const std::string kLoading = "请稍等。。。";

// The parent of a process, 0 when it cannot be read.
pid_t ParentOf(pid_t pid)
{
    char path[64];
    std::snprintf(path, sizeof path, "/proc/%d/stat", int(pid));
    FILE* stat = std::fopen(path, "r");
    if (!stat)
        return 0;
    int parent = 0;
    // pid (comm) state ppid ...; comm may hold spaces, so read past its ')'.
    char line[512] = {};
    if (std::fgets(line, sizeof line, stat))
        if (const char* close = std::strrchr(line, ')'))
            std::sscanf(close + 1, " %*c %d", &parent);
    std::fclose(stat);
    return pid_t(parent);
}

// Follows the program's top-level windows as the X server reports them. The
// program may be started through a wrapper (a profiler, say): its children's
// windows count as its own.
class Watcher {
public:
    Watcher(XClient& x, pid_t pid) : x_(x), pid_(pid) {}

    // Handles events until `done` holds or the time is up; false then.
    bool Until(const std::function<bool()>& done, double timeoutMs = kTimeoutMs)
    {
        const double until = NowMs() + timeoutMs;
        while (!done()) {
            const double left = until - NowMs();
            if (left <= 0)
                return false;
            if (xcb_generic_event_t* event = x_.NextEvent(left)) {
                Handle(event);
                std::free(event);
            }
        }
        return true;
    }

    void Handle(xcb_generic_event_t* event)
    {
        const double at = NowMs();
        switch (event->response_type & ~0x80) {
            case XCB_CREATE_NOTIFY:
                x_.WatchProperties(reinterpret_cast<xcb_create_notify_event_t*>(event)->window);
                break;
            case XCB_MAP_NOTIFY: {
                const auto* map = reinterpret_cast<xcb_map_notify_event_t*>(event);
                // Reported to the root and to the window itself: counted once.
                const xcb_window_t window = map->window;
                if (map->event != x_.Root() || !IsOurs(x_.WindowPid(window)))
                    break;
                mapped_.insert(window);
                if (x_.Title(window) == kMainTitle)
                    main_ = window;
                if (window == main_)
                    mainMappedAt_ = at;
                else
                    ++otherMaps_;
                if (std::getenv("LUMIQO_PROBE_TRACE"))
                    std::fprintf(stderr, "%.1f map %x %s\n", at, window, x_.Title(window).c_str());
                UpdateShown(at);
                break;
            }
            case XCB_UNMAP_NOTIFY: {
                if (std::getenv("LUMIQO_PROBE_TRACE"))
                    std::fprintf(stderr, "%.1f unmap %x\n", at,
                                 reinterpret_cast<xcb_unmap_notify_event_t*>(event)->window);
                mapped_.erase(reinterpret_cast<xcb_unmap_notify_event_t*>(event)->window);
                UpdateShown(at);
                break;
            }
            case XCB_DESTROY_NOTIFY:
                mapped_.erase(reinterpret_cast<xcb_destroy_notify_event_t*>(event)->window);
                UpdateShown(at);
                break;
            case XCB_PROPERTY_NOTIFY: {
                const auto* property = reinterpret_cast<xcb_property_notify_event_t*>(event);
                if (property->atom != x_.TitleAtom() || property->window == main_ || !mapped_.count(property->window))
                    break;
                // Each change is counted, even when the title has already
                // changed again by the time it is read.
                lastTitle_ = x_.Title(property->window);
                titleAt_ = at;
                ++titleChanges_;
                if (std::getenv("LUMIQO_PROBE_TRACE"))
                    std::fprintf(stderr, "%.1f title %s\n", at, lastTitle_.c_str());
                break;
            }
            default:
                break;
        }
    }

    xcb_window_t main_ = 0;
    double mainMappedAt_ = -1;
    int otherMaps_ = 0;
    std::string lastTitle_;
    double titleAt_ = -1;
    int titleChanges_ = 0;
    double longestNothingMs_ = 0;

    const std::set<xcb_window_t>& Mapped() const { return mapped_; }
    bool IsMapped(xcb_window_t window) const { return mapped_.count(window) > 0; }

private:
    bool IsOurs(pid_t pid) const { return pid != 0 && (pid == pid_ || ParentOf(pid) == pid_); }

    void UpdateShown(double at)
    {
        if (mapped_.empty() && nothingSince_ < 0) {
            nothingSince_ = at;
        } else if (!mapped_.empty() && nothingSince_ >= 0) {
            longestNothingMs_ = std::max(longestNothingMs_, at - nothingSince_);
            nothingSince_ = -1;
        }
    }

    XClient& x_;
    pid_t pid_;
    std::set<xcb_window_t> mapped_;
    double nothingSince_ = -1;
};

void Keys(const char* what, const char* arguments)
{
    const std::string command = std::string("xdotool ") + what + " --delay 120 " + arguments;
    if (std::system(command.c_str()) != 0)
        std::fprintf(stderr, "%s failed\n", command.c_str());
}

// Waits while handling events: the program gets on with its work meanwhile.
void Idle(Watcher& watcher, double ms)
{
    watcher.Until([] { return false; }, ms);
}

// From the selection window's buttons into the page and on to the first
// song, then Enter, as a user does until the song opens: with the engine of
// Qt 6.4 (Chromium 102) the song is two Tabs away, and Enter after the first
// opens nothing; with that of Qt 6.8 (Chromium 122) it is the first Tab.
bool OpenFirstSong(Watcher& watcher)
{
    const int before = watcher.titleChanges_;
    for (int tabs = 0; tabs < 2 && watcher.titleChanges_ == before; ++tabs) {
        Keys("key", "Tab");
        Idle(watcher, 300);
        Keys("key", "Return");
        watcher.Until([&] { return watcher.titleChanges_ > before; }, 1000);
    }
    return watcher.Until([&] { return watcher.titleChanges_ > before + 1 && watcher.lastTitle_ == kListShown; });
}

bool MainWindowAppears(Watcher& watcher)
{
    if (watcher.Until([&] { return watcher.main_ != 0; }))
        return true;
    std::fprintf(stderr, "the main window did not appear\n");
    return false;
}

int Road(XClient& x, pid_t pid, int searches, bool hurried)
{
    Watcher watcher(x, pid);
    if (!MainWindowAppears(watcher))
        return 1;
    Idle(watcher, 500);
    // The name, as a user types it: the first sign that a search is coming.
    x.Click(kSearchX - 200, kSearchY);
    Keys("type", "qingtian");
    Keys("key", "space");
    if (!hurried)
        Idle(watcher, 1000);

    std::vector<double> laterSearches, resolutions;
    double firstSearch = 0;
    int mostMaps = 0;
    for (int search = 1; search <= searches; ++search) {
        watcher.otherMaps_ = 0;
        const int changes = watcher.titleChanges_;
        const double pressed = NowMs();
        x.Click(kSearchX, kSearchY);
        if (!watcher.Until([&] { return watcher.titleChanges_ > changes && watcher.lastTitle_ == kListShown; })) {
            std::fprintf(stderr, "search %d: the list was not shown\n", search);
            return 1;
        }
        const double shown = watcher.titleAt_ - pressed;
        if (search == 1)
            firstSearch = shown;
        else
            laterSearches.push_back(shown);
        mostMaps = std::max(mostMaps, watcher.otherMaps_);

        if (!OpenFirstSong(watcher)) {
            std::fprintf(stderr, "search %d: the song page did not open\n", search);
            return 1;
        }
        Idle(watcher, 300);
        const double mainMapped = watcher.mainMappedAt_;
        const double chosen = NowMs();
        x.Click(kChooseX, kChooseY);
        if (!watcher.Until([&] { return watcher.mainMappedAt_ > mainMapped; })) {
            std::fprintf(stderr, "search %d: the main window did not come back\n", search);
            return 1;
        }
        resolutions.push_back(watcher.mainMappedAt_ - chosen);
        // The user reads the link before the next search.
        Idle(watcher, 1500);
    }
    std::printf(
        "first_search_ms %.1f\nlater_search_ms %.1f\nresolution_ms %.1f\nno_window_ms %.1f\n"
        "maps_per_search %d\n",
        firstSearch, Median(laterSearches), Median(resolutions), watcher.longestNothingMs_, mostMaps);
    return 0;
}

// The keys of a hurried user: each step one xdotool command ("type abc",
// "key Return"), run one after the other with no pause between them.
void Hurry(std::initializer_list<const char*> steps)
{
    for (const char* step : steps) {
        if (std::getenv("LUMIQO_PROBE_TRACE"))
            std::fprintf(stderr, "%.1f xdotool %s\n", NowMs(), step);
        const std::string command = std::string("xdotool ") + step;
        if (std::system(command.c_str()) != 0)
            std::fprintf(stderr, "%s failed\n", command.c_str());
    }
}

int Pending(XClient& x, pid_t pid, const std::string& which)
{
    Watcher watcher(x, pid);
    if (!MainWindowAppears(watcher))
        return 1;
    Idle(watcher, 300);
    int shown = 0;
    const auto listShown = [&](int changes) {
        if (!watcher.Until([&] { return watcher.titleChanges_ > changes && watcher.lastTitle_ == kListShown; })) {
            std::fprintf(stderr, "no list shown; the last title: %s\n", watcher.lastTitle_.c_str());
            return false;
        }
        ++shown;
        return true;
    };
    if (which == "pending-again") {
        // One search, the window closed, and the next typed at once.
        x.Click(kSearchX - 200, kSearchY);
        Keys("type", "ab");
        Idle(watcher, 1500);
        const int changes = watcher.titleChanges_;
        x.Click(kSearchX, kSearchY);
        if (!listShown(changes))
            return 1;
        const double mainMapped = watcher.mainMappedAt_;
        for (const xcb_window_t window : watcher.Mapped())
            if (window != watcher.main_)
                x.Close(window);
        if (!watcher.Until([&] { return watcher.mainMappedAt_ > mainMapped; })) {
            std::fprintf(stderr, "the main window did not come back\n");
            return 1;
        }
        // A quick user's reaction, well within the time the next search
        // takes to get ready.
        Idle(watcher, 200);
    }
    watcher.otherMaps_ = 0;
    const int changes = watcher.titleChanges_;
    x.Click(kSearchX - 200, kSearchY);  // empties the name box
    if (which == "pending-close") {
        Hurry({"type --delay 20 abc", "key Return"});
        const double closed = NowMs();
        x.Close(watcher.main_);
        int status = 0;
        while (::waitpid(pid, &status, WNOHANG) == 0 && NowMs() - closed < kTimeoutMs)
            Idle(watcher, 20);
        std::printf("exited_ms %.1f\nmaps_of_others %d\n", NowMs() - closed, watcher.otherMaps_);
        return 0;
    }
    if (which == "pending-clear") {
        Hurry({"type --delay 20 abc", "key Return"});
        x.Click(kClearX, kClearY);
        // The box shows while the main window does, before any other window.
        bool boxOverMain = false;
        watcher.Until([&] {
            for (const xcb_window_t window : watcher.Mapped())
                if (x.Title(window) == "警告")
                    boxOverMain = watcher.IsMapped(watcher.main_) && watcher.otherMaps_ == 1;
            return boxOverMain;
        });
        Idle(watcher, 1500);
        Keys("key", "n");
        std::printf("box_over_main %d\n", boxOverMain ? 1 : 0);
    } else {
        if (which == "pending-again")
            Hurry({"type --delay 20 xy", "key Return", "sleep 0.03", "type z", "key Return"});
        else
            Hurry({"type --delay 20 abc", "key Return", "sleep 0.03", "type d", "key Return"});
    }
    if (!listShown(changes))
        return 1;
    Idle(watcher, 1000);
    std::printf("searches_shown %d\n", shown);
    return 0;
}

// One search walked to its link, then the main window's close box pressed
// `afterMs` after the main window came back (a negative time: that long
// after "选择完毕", while the reply may still be on its way). Prints
// exited_ms, the time from the close to the program's end (kTimeoutMs when
// it did not end).
int CloseAfterLink(XClient& x, pid_t pid, double afterMs)
{
    Watcher watcher(x, pid);
    if (!MainWindowAppears(watcher))
        return 1;
    Idle(watcher, 300);
    x.Click(kSearchX - 200, kSearchY);
    Keys("type", "ab");
    Idle(watcher, 1000);
    const int changes = watcher.titleChanges_;
    x.Click(kSearchX, kSearchY);
    if (!watcher.Until([&] { return watcher.titleChanges_ > changes && watcher.lastTitle_ == kListShown; })) {
        std::fprintf(stderr, "the list was not shown\n");
        return 1;
    }
    if (!OpenFirstSong(watcher)) {
        std::fprintf(stderr, "the song page did not open\n");
        return 1;
    }
    Idle(watcher, 300);
    const double mainMapped = watcher.mainMappedAt_;
    x.Click(kChooseX, kChooseY);
    if (afterMs < 0) {
        Idle(watcher, -afterMs);
    } else {
        if (!watcher.Until([&] { return watcher.mainMappedAt_ > mainMapped; })) {
            std::fprintf(stderr, "the main window did not come back\n");
            return 1;
        }
        Idle(watcher, afterMs);
    }
    const double closed = NowMs();
    x.Close(watcher.main_);
    int status = 0;
    bool ended = false;
    while (!ended && NowMs() - closed < kTimeoutMs) {
        ended = ::waitpid(pid, &status, WNOHANG) == pid;
        if (!ended)
            Idle(watcher, 5);
    }
    std::printf("exited_ms %.1f\n", ended ? NowMs() - closed : kTimeoutMs);
    return 0;
}

int Clicks(XClient& x, pid_t pid, double started, int runs)
{
    Watcher watcher(x, pid);
    // The baseline names itself "bare view ready" once its first load is done.
    if (!watcher.Until([&] { return watcher.titleChanges_ > 0 && watcher.lastTitle_ == "bare view ready"; })) {
        std::fprintf(stderr, "the bare view did not get ready\n");
        return 1;
    }
    const double coldMs = watcher.titleAt_ - started;
    std::vector<double> loads;
    for (int run = 0; run < runs; ++run) {
        Idle(watcher, 300);
        const int changes = watcher.titleChanges_;
        const double pressed = NowMs();
        x.Click(60, 25);
        if (!watcher.Until([&] { return watcher.titleChanges_ > changes; })) {
            std::fprintf(stderr, "the bare view did not load again\n");
            return 1;
        }
        loads.push_back(watcher.titleAt_ - pressed);
    }
    std::printf("cold_load_ms %.1f\nwarm_load_ms %.1f\n", coldMs, Median(loads));
    return 0;
}

}  // namespace

int main(int argc, char** argv)
{
    const std::string mode = argc > 1 ? argv[1] : "";
    if (argc < 4 || (mode != "road" && mode != "hurried" && mode != "clicks" && mode != "close-after-link" &&
                     mode.rfind("pending-", 0) != 0)) {
        std::fprintf(stderr,
                     "usage: lumiqo-outside-probe road|hurried|clicks|pending-CASE|close-after-link COUNT|MS COMMAND "
                     "[ARGS...]\n");
        return 2;
    }
    XClient x;
    if (!x.Ok()) {
        // xcb's reason, and the display asked for: a refusal under load is
        // told apart from a display that is not there.
        const char* display = std::getenv("DISPLAY");
        std::fprintf(stderr, "no X display (%s, xcb error %d)\n", display ? display : "DISPLAY unset",
                     xcb_connection_has_error(x.Connection()));
        return 1;
    }
    const double started = NowMs();
    const pid_t pid = lumiqo::outside::Spawn(argv + 3);
    if (pid == 0) {
        std::perror("spawn");
        return 1;
    }
    const int count = std::atoi(argv[2]);
    const int code = mode == "clicks"                 ? Clicks(x, pid, started, count)
                     : mode == "close-after-link"     ? CloseAfterLink(x, pid, std::atof(argv[2]))
                     : mode.rfind("pending-", 0) == 0 ? Pending(x, pid, mode)
                                                      : Road(x, pid, count, mode == "hurried");
    lumiqo::outside::Stop(pid);
    return code;
}
