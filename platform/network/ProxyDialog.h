#pragma once

#include "platform/network/ProxyDecision.h"

#include <optional>

namespace lumiqo {

// Asks the user for the proxy's user name and password, in a modal dialog
// that belongs to no window. `proxyName` is the proxy's host:port. Empty
// when the user cancels.
std::optional<ProxyCredentials> AskProxyCredentials(const QString& proxyName);

}  // namespace lumiqo
