// Times a program's start from outside: from exec until the X server maps
// its first window (a window whose _NET_WM_PID is the program's), then waits
// while the program idles and reads the PSS of its process tree.
//   lumiqo-startup-probe IDLE_SECONDS COMMAND [ARGS...]
// Prints "mapped_ms N" and "idle_pss_mib N". Plain xcb: the probe itself must
// not pay for, or share, anything of the toolkit it measures.
#include <xcb/xcb.h>

#include <dirent.h>

#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

extern char** environ;

namespace {

double NowMs()
{
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

double PssKiB(pid_t pid)
{
    std::ifstream rollup("/proc/" + std::to_string(pid) + "/smaps_rollup");
    std::string line;
    while (std::getline(rollup, line)) {
        if (line.rfind("Pss:", 0) == 0)
            return std::atof(line.c_str() + 4);
    }
    return 0;
}

double TreePssMiB(pid_t root)
{
    double kib = 0;
    std::vector<pid_t> pending{root};
    while (!pending.empty()) {
        const pid_t pid = pending.back();
        pending.pop_back();
        kib += PssKiB(pid);
        // Children are listed by the thread that started them.
        const std::string tasks = "/proc/" + std::to_string(pid) + "/task/";
        if (DIR* dir = opendir(tasks.c_str())) {
            while (const dirent* task = readdir(dir)) {
                if (task->d_name[0] == '.')
                    continue;
                std::ifstream children(tasks + task->d_name + "/children");
                pid_t child;
                while (children >> child)
                    pending.push_back(child);
            }
            closedir(dir);
        }
    }
    return kib / 1024;
}

xcb_atom_t Atom(xcb_connection_t* x, const char* name)
{
    xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(x, xcb_intern_atom(x, 0, std::strlen(name), name), nullptr);
    const xcb_atom_t atom = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
    std::free(reply);
    return atom;
}

pid_t WindowPid(xcb_connection_t* x, xcb_window_t window, xcb_atom_t pidAtom)
{
    xcb_get_property_reply_t* reply =
        xcb_get_property_reply(x, xcb_get_property(x, 0, window, pidAtom, XCB_ATOM_CARDINAL, 0, 1), nullptr);
    pid_t pid = 0;
    if (reply && xcb_get_property_value_length(reply) == 4)
        pid = pid_t(*static_cast<uint32_t*>(xcb_get_property_value(reply)));
    std::free(reply);
    return pid;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc < 3) {
        std::fprintf(stderr, "usage: lumiqo-startup-probe IDLE_SECONDS COMMAND [ARGS...]\n");
        return 2;
    }
    const double idleSeconds = std::atof(argv[1]);
    xcb_connection_t* x = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(x)) {
        std::fprintf(stderr, "no X display\n");
        return 1;
    }
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(x)).data->root;
    const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    xcb_change_window_attributes(x, root, XCB_CW_EVENT_MASK, &mask);
    const xcb_atom_t pidAtom = Atom(x, "_NET_WM_PID");
    // A round trip: the event mask is in force before the program starts.
    std::free(xcb_get_input_focus_reply(x, xcb_get_input_focus(x), nullptr));

    pid_t pid = 0;
    const double start = NowMs();
    if (posix_spawnp(&pid, argv[2], nullptr, nullptr, argv + 2, environ) != 0) {
        std::perror("spawn");
        return 1;
    }
    double mapped = -1;
    pollfd fd{xcb_get_file_descriptor(x), POLLIN, 0};
    while (mapped < 0 && NowMs() - start < 30000) {
        xcb_generic_event_t* event = xcb_poll_for_event(x);
        if (!event) {
            poll(&fd, 1, 100);
            continue;
        }
        const double at = NowMs();
        if ((event->response_type & ~0x80) == XCB_MAP_NOTIFY) {
            const auto* map = reinterpret_cast<xcb_map_notify_event_t*>(event);
            if (WindowPid(x, map->window, pidAtom) == pid)
                mapped = at - start;
        }
        std::free(event);
    }
    if (mapped >= 0) {
        usleep(useconds_t(idleSeconds * 1e6));
        std::printf("mapped_ms %.1f\nidle_pss_mib %.1f\n", mapped, TreePssMiB(pid));
    }
    kill(pid, SIGTERM);
    for (int i = 0; i < 50 && waitpid(pid, nullptr, WNOHANG) == 0; ++i)
        usleep(100000);
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
    xcb_disconnect(x);
    return mapped >= 0 ? 0 : 1;
}
