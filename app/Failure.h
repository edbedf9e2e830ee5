#pragma once

#include <QString>

namespace lumiqo {

// The exit code of an application ended by a failure.
constexpr int kFailureExitCode = 3;

// Failure numbers, as the report gives them to the user.
constexpr int kUnexpectedFailure = 5;     // a library threw something we do not know
constexpr int kOutOfMemory = 7;           // a library ran out of memory
constexpr int kErrorLoadingModule = 48;   // a lazily loaded module is missing or broken
constexpr int kCannotCreateWindow = 429;  // a window class with nothing to build it

// A failure that no handler catches: reports its number and description, then
// ends the application at once, so the handler that raised it goes no further.
// Nothing is thrown: exceptions must not cross Qt's event delivery.
[[noreturn]] void RaiseFailure(int number, const QString& description);

}  // namespace lumiqo
