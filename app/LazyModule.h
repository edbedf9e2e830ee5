#pragma once

#include <QFunctionPointer>
#include <QLibrary>
#include <QPointer>
#include <QString>

#include "app/ModuleEntry.h"

#include <functional>
#include <utility>
#include <vector>

class QThread;

namespace lumiqo {

// One of Lumiqo's modules that is loaded only when first needed, so that
// start-up never pays for what it holds: installed, from Lumiqo's private
// library folder; in the build tree, from beside the executable. A module
// exports one entry point, declared in its interface's header with
// LUMIQO_MODULE_ENTRY (app/ModuleEntry.h), that returns that interface.
class LazyModule {
public:
    // beforeLoad runs just before the module is loaded, on whichever thread
    // loads it; afterLoad runs on the main thread once loading has ended,
    // whether the module is in or not.
    explicit LazyModule(QString name, std::function<void()> beforeLoad = {}, std::function<void()> afterLoad = {});

    // Starts loading on a worker thread, because the module will soon be
    // needed. Returns at once; does nothing once loading has begun.
    void LoadInBackground();
    // Calls `ended` on the main thread once loading has ended (at once when
    // it has already), module in or not, unless `context` is gone by then.
    void OnLoadEnded(QObject* context, std::function<void()> ended);

    // Whether the module is in, and its afterLoad has run.
    bool IsLoaded() const { return stage_ == Stage::Ready && loaded_; }
    // Whether loading has begun, on a worker or not, and whether it ended
    // without the module: asking for its interface then reports the failure.
    bool IsLoading() const { return stage_ == Stage::Loading; }
    bool HasFailed() const { return stage_ == Stage::Ready && !loaded_; }

    // The module's interface, as its entry point returns it, loading the
    // module first if need be (or waiting for the worker). A module that
    // cannot be loaded, lacks the entry point, or was built for another
    // version of the interface is a failure that ends the application.
    template <class Interface>
    Interface* Get()
    {
        using Entry = ModuleEntry<Interface>;
        if (!interface_) {
            int built = 0;
            Interface* offered =
                reinterpret_cast<typename Entry::Function>(Resolve(Entry::kSymbol))(Entry::kVersion, &built);
            if (!offered)
                RefuseVersion(built, Entry::kVersion);
            interface_ = offered;
        }
        return static_cast<Interface*>(interface_);
    }

private:
    enum class Stage { Idle, Loading, Ready };

    void Load();
    void WaitForWorker();
    void Finish();
    QFunctionPointer Resolve(const char* symbol);
    [[noreturn]] void RefuseVersion(int built, int wanted) const;

    QString name_;
    void* interface_ = nullptr;
    std::function<void()> beforeLoad_;
    std::function<void()> afterLoad_;
    Stage stage_ = Stage::Idle;
    QLibrary library_;
    bool loaded_ = false;
    QString error_;
    QPointer<QThread> worker_;
    std::vector<std::pair<QPointer<QObject>, std::function<void()>>> waiting_;
};

}  // namespace lumiqo
