#pragma once

#include "core/MusicService.h"

#include <QString>

namespace lumiqo {

// The music service's endpoints that the windows use: the compiled-in hosts,
// unless the offline demo or a test pointed the windows at a stand-in first.
const ServiceEndpoints& Endpoints();
void UseEndpoints(const ServiceEndpoints& endpoints);

// The search address for a song name, and the player address for a song page.
QString SearchAddressFor(const QString& songName);
// Whether the engine can load the search address for this name.
bool SearchAddressFits(const QString& songName);
QString PlayerAddressFor(const QString& songPageAddress);

}  // namespace lumiqo
