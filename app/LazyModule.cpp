#include "app/LazyModule.h"

#include "app/Failure.h"

#include <QCoreApplication>
#include <QThread>

#include <utility>
#include <vector>

namespace lumiqo {
namespace {

// Modules whose worker may still be loading when the application ends.
std::vector<LazyModule*>& LoadingInBackground()
{
    static std::vector<LazyModule*> modules;
    return modules;
}

}  // namespace

LazyModule::LazyModule(QString name, std::function<void()> beforeLoad, std::function<void()> afterLoad)
    : name_(std::move(name)), beforeLoad_(std::move(beforeLoad)), afterLoad_(std::move(afterLoad))
{
}

void LazyModule::LoadInBackground()
{
    if (stage_ != Stage::Idle)
        return;
    stage_ = Stage::Loading;
    // At the end of the run the worker is waited for. Registered before the
    // module is loaded, so it runs after the module's own clean-up.
    if (LoadingInBackground().empty()) {
        qAddPostRoutine([] {
            for (LazyModule* module : LoadingInBackground())
                module->WaitForWorker();
        });
    }
    LoadingInBackground().push_back(this);
    worker_ = QThread::create([this] { Load(); });
    QObject::connect(worker_, &QThread::finished, qApp, [this] { Finish(); });
    worker_->start();
}

void LazyModule::OnLoadEnded(QObject* context, std::function<void()> ended)
{
    if (stage_ == Stage::Ready) {
        ended();
        return;
    }
    waiting_.emplace_back(context, std::move(ended));
}

void LazyModule::Load()
{
    if (beforeLoad_)
        beforeLoad_();
    const QString here = QCoreApplication::applicationDirPath();
    for (const QString& folder : {here + QStringLiteral("/" LUMIQO_MODULE_DIR_FROM_BIN), here}) {
        library_.setFileName(folder + QLatin1Char('/') + name_);
        loaded_ = library_.load();
        if (loaded_)
            return;
        error_ = library_.errorString();
    }
}

void LazyModule::WaitForWorker()
{
    if (!worker_)
        return;
    worker_->wait();
    delete worker_.data();
}

void LazyModule::Finish()
{
    if (stage_ != Stage::Loading)
        return;
    WaitForWorker();
    stage_ = Stage::Ready;
    if (afterLoad_)
        afterLoad_();
    for (auto& [context, ended] : std::exchange(waiting_, {})) {
        if (context)
            ended();
    }
}

QFunctionPointer LazyModule::Resolve(const char* symbol)
{
    if (stage_ == Stage::Idle) {
        stage_ = Stage::Loading;
        Load();
    }
    Finish();
    QFunctionPointer entry = loaded_ ? library_.resolve(symbol) : nullptr;
    if (!entry)
        RaiseFailure(kErrorLoadingModule,
                     QStringLiteral("加载 DLL 时出错：") + (loaded_ ? library_.errorString() : error_));
    return entry;
}

void LazyModule::RefuseVersion(int built, int wanted) const
{
    // An older or newer module left beside the program (a partial upgrade):
    // none of its interface is called.
    RaiseFailure(kErrorLoadingModule, QStringLiteral("加载 DLL 时出错：%1 的接口版本为 %2，本程序需要版本 %3")
                                          .arg(library_.fileName())
                                          .arg(built)
                                          .arg(wanted));
}

}  // namespace lumiqo
