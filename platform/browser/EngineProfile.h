#pragma once

#include <QByteArray>

class QNetworkCookieJar;
class QWebEngineProfile;

namespace lumiqo {

// The web engine's profile, which every page and the reply pane share. It is
// off the record (nothing is kept on disk), asks for Chinese pages, refuses
// downloads, and has one cookie store for both panes. The first call starts
// the engine.
QWebEngineProfile* EngineProfile();

// The cookie jar of the reply pane: the profile's cookie store, bridged.
QNetworkCookieJar* EngineCookieJar();

// How the engine's pages ask for a page, so that the reply pane asks alike.
QByteArray EngineUserAgent();
QByteArray EngineAcceptLanguage();
QByteArray EngineAccept();

// Lumiqo prints the engine's own diagnostics and the pages' console messages
// only when LUMIQO_DEBUG is set.
bool EngineDiagnosticsWanted();

}  // namespace lumiqo
