#pragma once

// A module for the loader's tests, built at two versions of its interface.
#include "app/ModuleEntry.h"

namespace lumiqo {

class ProbeModule {
public:
    virtual int Answer() const = 0;

protected:
    ~ProbeModule() = default;
};

}  // namespace lumiqo

#ifndef LUMIQO_PROBE_MODULE_VERSION
#define LUMIQO_PROBE_MODULE_VERSION 1
#endif
LUMIQO_MODULE_ENTRY(ProbeModule, LUMIQO_PROBE_MODULE_VERSION)
