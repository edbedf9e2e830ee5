#pragma once

#include "platform/BrowserModule.h"
#include "platform/browser/ServicePage.h"

#include <QPointer>

namespace lumiqo {

// A page made ahead of need, already bound to a renderer, for the next pane;
// only one waits at a time. It has loaded a blank page of its own, so that
// nothing of that load reaches the pane that takes it. If its renderer dies
// while it waits, it is dropped and another is made.
class SparePage final : public SparePageSource {
    Q_OBJECT

public:
    using SparePageSource::SparePageSource;

    // Makes the spare page if none waits. The first call starts the engine.
    void Prepare();
    // The spare page once it is ready, for the caller to own; nullptr
    // otherwise.
    ServicePage* Take();
    // Whether a spare page waits, ready to be taken.
    bool Waits() const override { return page_ && ready_; }
    // The page that waits, ready or not, without taking it; nullptr when none
    // does. For tests that need to reach it.
    ServicePage* Waiting() const { return page_; }

private:
    QPointer<ServicePage> page_;
    bool ready_ = false;
};

// The module's one spare page (platform/browser/Module.cpp).
SparePage& ModuleSparePage();

}  // namespace lumiqo
