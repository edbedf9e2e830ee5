// Times a program's start from outside: from exec until the X server maps
// its first window (a window whose _NET_WM_PID is the program's), then waits
// while the program idles and reads the PSS of its process tree.
//   lumiqo-startup-probe IDLE_SECONDS COMMAND [ARGS...]
// Prints "mapped_ms N" and "idle_pss_mib N". Plain xcb: the probe itself must
// not pay for, or share, anything of the toolkit it measures.
#include "tools/outside/XClient.h"

#include <dirent.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

namespace {

using lumiqo::outside::NowMs;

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

}  // namespace

int main(int argc, char** argv)
{
    if (argc < 3) {
        std::fprintf(stderr, "usage: lumiqo-startup-probe IDLE_SECONDS COMMAND [ARGS...]\n");
        return 2;
    }
    const double idleSeconds = std::atof(argv[1]);
    lumiqo::outside::XClient x;
    if (!x.Ok()) {
        std::fprintf(stderr, "no X display\n");
        return 1;
    }
    // A round trip: the event mask is in force before the program starts.
    std::free(xcb_get_input_focus_reply(x.Connection(), xcb_get_input_focus(x.Connection()), nullptr));

    const double start = NowMs();
    const pid_t pid = lumiqo::outside::Spawn(argv + 2);
    if (pid == 0) {
        std::perror("spawn");
        return 1;
    }
    double mapped = -1;
    while (mapped < 0 && NowMs() - start < 30000) {
        xcb_generic_event_t* event = x.NextEvent(100);
        if (!event)
            continue;
        const double at = NowMs();
        if ((event->response_type & ~0x80) == XCB_MAP_NOTIFY) {
            const auto* map = reinterpret_cast<xcb_map_notify_event_t*>(event);
            if (x.WindowPid(map->window) == pid)
                mapped = at - start;
        }
        std::free(event);
    }
    if (mapped >= 0) {
        usleep(useconds_t(idleSeconds * 1e6));
        std::printf("mapped_ms %.1f\nidle_pss_mib %.1f\n", mapped, TreePssMiB(pid));
    }
    lumiqo::outside::Stop(pid);
    return mapped >= 0 ? 0 : 1;
}
