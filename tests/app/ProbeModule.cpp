/*
 * Offers one static object through the module entry, so that a loading test can recognise it by
 * its answer, 42.
 */
#include "tests/app/ProbeModule.h"

namespace {

class Probe final : public lumiqo::ProbeModule {
public:
    int Answer() const override { return 42; }
};

}  // namespace

lumiqo::ProbeModule* lumiqo_ProbeModule(int wanted, int* built)
{
    return lumiqo::ModuleEntry<lumiqo::ProbeModule>::Offer(wanted, built, [] {
        static Probe module;
        return &module;
    });
}
