// The browser baseline: one QWebEngineView, set up as Qt asks, that loads the
// same page again and again.
//   lumiqo-bare-view URL RUNS
//     prints the median time of a warm load (load() until loadFinished, after
//     a first load of the same address) and the PSS of the process tree with
//     the page shown.
//   lumiqo-bare-view --clicks URL
//     for timing from outside: a window at the top left of the screen with a
//     button that loads the page again; its title says "bare view ready"
//     after the first load and "bare view loaded N" after each later one.
#include "bench/ProcessMemory.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QPushButton>
#include <QSignalSpy>
#include <QWebEnginePage>
#include <QWebEngineView>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

namespace {

int Clicks(const QUrl& url)
{
    QWidget window;
    window.setWindowTitle(QStringLiteral("bare view"));
    window.setGeometry(0, 0, 796, 580);
    QPushButton load(QStringLiteral("load"), &window);
    load.setGeometry(10, 10, 100, 30);
    QWebEngineView view(&window);
    view.setGeometry(7, 48, 775, 499);
    int loads = 0;
    QObject::connect(&load, &QPushButton::clicked, &view, [&] { view.load(url); });
    QObject::connect(view.page(), &QWebEnginePage::loadFinished, &window, [&] {
        window.setWindowTitle(loads++ == 0 ? QStringLiteral("bare view ready")
                                           : QStringLiteral("bare view loaded %1").arg(loads - 1));
    });
    window.show();
    view.load(url);
    return qApp->exec();
}

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);
    if (argc < 3)
        return 2;
    if (std::strcmp(argv[1], "--clicks") == 0)
        return Clicks(QUrl(QString::fromLocal8Bit(argv[2])));
    const QUrl url(QString::fromLocal8Bit(argv[1]));
    const int runs = std::atoi(argv[2]);
    QWebEngineView view;
    view.resize(775, 499);
    view.show();
    QSignalSpy finished(view.page(), &QWebEnginePage::loadFinished);
    view.load(url);
    if (!finished.wait(30000))
        return 1;
    std::vector<double> loads;
    for (int run = 0; run < runs; ++run) {
        finished.clear();
        QElapsedTimer clock;
        clock.start();
        view.load(url);
        if (!finished.wait(30000))
            return 1;
        loads.push_back(clock.nsecsElapsed() / 1e6);
    }
    std::sort(loads.begin(), loads.end());
    const lumiqo::bench::TreeMemory memory = lumiqo::bench::ReadTreeMemory();
    std::printf("warm_load_ms %.1f\ntree_pss_mib %.1f\nprivate_browser_mib %.1f\nprivate_renderers_mib %.1f\n",
                loads[loads.size() / 2], memory.pssMiB, memory.browserPrivateMiB, memory.renderersPrivateMiB);
    return 0;
}
