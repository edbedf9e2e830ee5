#pragma once

namespace lumiqo {

class ServicePage;

// A page made ahead of need, already bound to a renderer, for the next pane;
// only one waits at a time. It has loaded a blank page of its own, so that
// nothing of that load reaches the pane that takes it. If its renderer dies
// while it waits, it is dropped and another is made.

// Makes the spare page if none waits. The first call starts the engine.
void PrepareSparePage();

// The spare page once it is ready, for the caller to own; nullptr otherwise.
ServicePage* TakeSparePage();

// Whether a spare page waits, ready to be taken.
bool SparePageReady();

// The page that waits, ready or not, without taking it; nullptr when none
// does. For tests that need to reach it.
ServicePage* WaitingSparePage();

// Calls `ready` each time a spare page becomes ready.
void SetSparePageReadyCallback(void (*ready)());

}  // namespace lumiqo
