#pragma once

// Complete, for a signal connected to AnswerEngineProxy.
#include <QAuthenticator>
#include <QString>
#include <QUrl>

class QNetworkAccessManager;

namespace lumiqo {

// Gives the engine the run's proxy for the service's pages. The engine reads
// Qt's application proxy as its profile is made, so this comes first.
void GiveEngineTheProxy();

// Answers a proxy's request for credentials made by an engine page.
void AnswerEngineProxy(const QUrl& requestUrl, QAuthenticator* authenticator, const QString& proxyHost);

// Whether the engine's pages reach this address through the proxy (or none)
// that RouteThroughProxy would send a request for it through.
bool EngineRoutesAlike(const QUrl& address);

// Sends the manager's requests where the run's proxy decision says, and
// answers its proxy's requests for credentials.
void RouteThroughProxy(QNetworkAccessManager* network);

}  // namespace lumiqo
