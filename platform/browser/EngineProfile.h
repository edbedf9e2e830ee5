#pragma once

#include <QByteArray>
#include <QString>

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

// The name under which the engine's scripts reach V8's garbage collector,
// or nothing when the user's own settings for V8 leave it out: a page kept
// for the next search collects what the pages before it left.
QString EngineGarbageCollector();

// Lumiqo prints the engine's own diagnostics and the pages' console messages
// only when LUMIQO_DEBUG is set.
bool EngineDiagnosticsWanted();

}  // namespace lumiqo
