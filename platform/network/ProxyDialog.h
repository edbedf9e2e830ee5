#pragma once

#include "platform/network/ProxyDecision.h"

#include <optional>

namespace lumiqo {

// Asks the user for the proxy's user name and password, in a modal dialog
// that belongs to no window. `proxyName` is the proxy's host:port. Empty
// when the user cancels.
// Returns only once the user has answered, from a modal loop of its own:
// Qt Network and the engine both ask from a signal whose handler must fill
// in the credentials before it returns, and hold the request until then.
// A window that unloads meanwhile does not own the dialog, so the loop
// never outlives its owner.
std::optional<ProxyCredentials> AskProxyCredentials(const QString& proxyName);

}  // namespace lumiqo
