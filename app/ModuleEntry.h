#pragma once

#include <QtGlobal>

namespace lumiqo {

// A lazily loaded module's entry point, as both sides see it: the exported
// symbol's name, its type, and the version of the interface it returns.
// Specialised for each interface by LUMIQO_MODULE_ENTRY in the interface's
// own header, the one declaration the module and the loader both compile.
template <class Interface>
struct ModuleEntry;

}  // namespace lumiqo

// Declares the entry point `lumiqo_<Name>` of the module behind the interface
// lumiqo::Name, at version `Version`; used at global scope. The entry point
// always reports the version the module was built with in `*built`, and
// returns the interface only when that is the `wanted` one. Its signature is
// the one thing no version may change. Raise the version whenever the
// interface changes in any way.
#define LUMIQO_MODULE_ENTRY(Name, Version)                                        \
    extern "C" Q_DECL_EXPORT lumiqo::Name* lumiqo_##Name(int wanted, int* built); \
    template <>                                                                   \
    struct lumiqo::ModuleEntry<lumiqo::Name> {                                    \
        static constexpr const char* kSymbol = "lumiqo_" #Name;                   \
        static constexpr int kVersion = Version;                                  \
        using Function = decltype(&lumiqo_##Name);                                \
        /* For the module's definition of the entry point: `make` returns */      \
        /* the interface, made only when it is the one wanted. */                 \
        template <class Make>                                                     \
        static lumiqo::Name* Offer(int wanted, int* built, Make make)             \
        {                                                                         \
            *built = kVersion;                                                    \
            return wanted == kVersion ? make() : nullptr;                         \
        }                                                                         \
    };
