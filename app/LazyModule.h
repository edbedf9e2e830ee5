#pragma once

#include <QFunctionPointer>
#include <QLibrary>
#include <QPointer>
#include <QString>

#include <functional>
#include <type_traits>

class QThread;

namespace lumiqo {

// One of Lumiqo's modules that is loaded only when first needed, so that
// start-up never pays for what it holds: installed, from Lumiqo's private
// library folder; in the build tree, from beside the executable. A module
// exports one entry point, declared in its interface's header, that returns
// that interface.
class LazyModule {
public:
    // beforeLoad runs just before the module is loaded, on whichever thread
    // loads it; afterLoad runs on the main thread once loading has ended,
    // whether the module is in or not.
    LazyModule(QString name, const char* entry, std::function<void()> beforeLoad = {},
               std::function<void()> afterLoad = {});

    // Starts loading on a worker thread, because the module will soon be
    // needed. Returns at once; does nothing once loading has begun.
    void LoadInBackground();

    // Whether the module is in, and its afterLoad has run.
    bool IsLoaded() const { return stage_ == Stage::Ready && loaded_; }
    // Whether loading has begun, on a worker or not, and whether it ended
    // without the module: asking for its interface then reports the failure.
    bool IsLoading() const { return stage_ == Stage::Loading; }
    bool HasFailed() const { return stage_ == Stage::Ready && !loaded_; }

    // The module's interface, as its entry point returns it, loading the
    // module first if need be (or waiting for the worker). `Entry` is the
    // type of the entry point's own declaration, decltype(&lumiqo_...). A
    // module that cannot be loaded, or lacks its entry point, is a failure
    // that ends the application.
    template <class Entry>
    std::invoke_result_t<Entry> Interface()
    {
        if (!interface_)
            interface_ = reinterpret_cast<Entry>(Resolve())();
        return static_cast<std::invoke_result_t<Entry>>(interface_);
    }

private:
    enum class Stage { Idle, Loading, Ready };

    void Load();
    void WaitForWorker();
    void Finish();
    QFunctionPointer Resolve();

    QString name_;
    const char* entry_;
    void* interface_ = nullptr;
    std::function<void()> beforeLoad_;
    std::function<void()> afterLoad_;
    Stage stage_ = Stage::Idle;
    QLibrary library_;
    bool loaded_ = false;
    QString error_;
    QPointer<QThread> worker_;
};

}  // namespace lumiqo
