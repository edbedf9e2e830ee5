#include "platform/browser/EngineProfile.h"

#include "platform/browser/CookieBridge.h"
#include "platform/browser/ProxyRoutes.h"
#include "platform/browser/ServicePage.h"

#include <QtWebEngineCore/qtwebenginecoreglobal.h>
#include <QLoggingCategory>
#include <QWebEngineDownloadRequest>
#include <QWebEngineProfile>
#include <QWebEngineScript>
#include <QWebEngineScriptCollection>

namespace lumiqo {
namespace {

// Chinese first, as a browser set up for Simplified Chinese asks.
constexpr char kAcceptLanguage[] = "zh-CN,zh;q=0.9";
// What the engine sends for a page it navigates to: Chromium before 108
// (Qt 6.4's engine) weighs signed exchanges at 0.9, later ones (Qt 6.5 on,
// Debian 13's 6.8 among them) at 0.7.
constexpr char kAcceptBefore108[] =
    "text/html,application/xhtml+xml,application/xml;q=0.9,image/avif,image/webp,image/apng,*/*;q=0.8,"
    "application/signed-exchange;v=b3;q=0.9";
constexpr char kAcceptFrom108[] =
    "text/html,application/xhtml+xml,application/xml;q=0.9,image/avif,image/webp,image/apng,*/*;q=0.8,"
    "application/signed-exchange;v=b3;q=0.7";

// A ring round whatever has the keyboard focus in a page, whatever the page
// itself styles: dark blue between two white rims, so that it stands out on
// light and dark pages alike. The :not() of ids no element has weigh the rule
// above any a page writes for its links short of inline styles. Only for HTML
// documents: another kind of document is read back as written, and must stay
// so.
const QString kFocusRingScript = QStringLiteral(R"JS(
(function () {
  if (!(document instanceof HTMLDocument) || !document.documentElement)
    return;
  var style = document.createElement('style');
  style.id = 'lumiqo-focus-ring';
  style.textContent = ':focus-visible:not(#lumiqo-1):not(#lumiqo-2):not(#lumiqo-3)'
    + ' { outline: 3px solid #1a5fb4 !important;'
    + ' outline-offset: 2px !important; box-shadow: 0 0 0 7px #ffffff !important; }';
  (document.head || document.documentElement).appendChild(style);
})();
)JS");

constexpr char kGarbageCollector[] = "lumiqoCollectGarbage";
constexpr char kExposeGarbageCollector[] = "--js-flags=--expose-gc-as=lumiqoCollectGarbage";

// Told to the engine as it starts, as the accessibility setting is. Chromium
// 122's V8 (Debian 13) collects the documents a page has left only once its
// heap reaches a limit of hundreds of MiB, some 2 MiB a search; a page that
// is reset and kept would grow so for a hundred searches.
void ExposeGarbageCollector()
{
    QByteArray flags = qgetenv("QTWEBENGINE_CHROMIUM_FLAGS");
    // The last --js-flags would win: V8 set up by the user is left alone.
    if (flags.contains("--js-flags"))
        return;
    flags += QByteArray(flags.isEmpty() ? "" : " ") + kExposeGarbageCollector;
    qputenv("QTWEBENGINE_CHROMIUM_FLAGS", flags);
}

void AddFocusRing(QWebEngineProfile* profile)
{
    QWebEngineScript script;
    script.setName(QStringLiteral("lumiqo-focus-ring"));
    script.setSourceCode(kFocusRingScript);
    // Once the document is there, so that the style comes after the page's
    // own and wins where both are as specific; in a world of its own, out of
    // the page's reach.
    script.setInjectionPoint(QWebEngineScript::DocumentReady);
    script.setWorldId(QWebEngineScript::ApplicationWorld);
    script.setRunsOnSubFrames(true);
    profile->scripts()->insert(script);
}

void SetUp(QWebEngineProfile* profile)
{
    AddFocusRing(profile);
    profile->setHttpAcceptLanguage(QString::fromLatin1(kAcceptLanguage));
    // Lumiqo keeps no files: nothing a page asks to save is saved.
    QObject::connect(profile, &QWebEngineProfile::downloadRequested, profile, [](QWebEngineDownloadRequest* download) {
        download->cancel();
        if (auto* page = qobject_cast<ServicePage*>(download->page()))
            emit page->DownloadRefused(download->downloadFileName());
    });
    // Lives as long as the profile, for every reply pane.
    new CookieBridge(profile->cookieStore(), profile);
}

}  // namespace

bool EngineDiagnosticsWanted() { return qEnvironmentVariableIsSet("LUMIQO_DEBUG"); }

QWebEngineProfile* EngineProfile()
{
    static bool setUp = false;
    // The engine shows its pages to assistive technology only when told so
    // as it starts, and a screen reader may start later. Told always: with
    // nobody listening, the search and the resolution took no measurably
    // longer (README.md, "Keyboard, screen readers, desktop").
    if (!setUp && !qEnvironmentVariableIsSet("QTWEBENGINE_ENABLE_LINUX_ACCESSIBILITY"))
        qputenv("QTWEBENGINE_ENABLE_LINUX_ACCESSIBILITY", "1");
    if (!setUp && !EngineDiagnosticsWanted()) {
        // The engine describes its OpenGL set-up on every start; that is for
        // a developer, not for the user's terminal.
        QLoggingCategory::setFilterRules(QStringLiteral("qt.webenginecontext.info=false"));
    }
    if (!setUp) {
        GiveEngineTheProxy();
        ExposeGarbageCollector();
    }
    QWebEngineProfile* profile = QWebEngineProfile::defaultProfile();
    if (!setUp) {
        setUp = true;
        SetUp(profile);
    }
    return profile;
}

QString EngineGarbageCollector()
{
    EngineProfile();
    // Exposed when the engine was started with our flag, read where it was put.
    return qgetenv("QTWEBENGINE_CHROMIUM_FLAGS").contains(kExposeGarbageCollector)
               ? QString::fromLatin1(kGarbageCollector)
               : QString();
}

QNetworkCookieJar* EngineCookieJar() { return EngineProfile()->findChild<CookieBridge*>(); }

QByteArray EngineUserAgent() { return EngineProfile()->httpUserAgent().toUtf8(); }

QByteArray EngineAcceptLanguage() { return kAcceptLanguage; }

QByteArray EngineAccept()
{
    // "102.0.5005.177": the major version before the first dot.
    const int chromium = QByteArray(qWebEngineChromiumVersion()).split('.').constFirst().toInt();
    return chromium >= 108 ? kAcceptFrom108 : kAcceptBefore108;
}

}  // namespace lumiqo
