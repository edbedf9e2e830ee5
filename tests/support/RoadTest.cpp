#include "tests/support/RoadTest.h"

#include "app/Endpoints.h"
#include "app/SharedState.h"
#include "app/WindowRegistry.h"
#include "platform/browser/WebEngineBrowser.h"
#include "tests/support/GuiTest.h"
#include "ui/Forms.h"
#include "ui/main/Form1.h"
#include "ui/select/Form2.h"

#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QWebEnginePage>
#include <QWebEngineView>

#include <memory>
#include <optional>

namespace lumiqo::test {

Form1* MainWindow() { return &*forms::Form1(); }

Form2* SelectionWindow() { return forms::Form2().IsLoaded() ? &*forms::Form2() : nullptr; }

QVariant Evaluate(WebBrowser* browser, const QString& script)
{
    QWebEngineView* view = static_cast<WebEngineBrowser*>(browser)->View();
    // Shared with the callback, which may come after a wait that ran out.
    auto result = std::make_shared<std::optional<QVariant>>();
    view->page()->runJavaScript(script, [result](const QVariant& value) { *result = value; });
    if (!QTest::qWaitFor([&] { return result->has_value(); }, 10000))
        return QVariant();
    return **result;
}

bool WaitUntilPainted(WebBrowser* browser)
{
    return QTest::qWaitFor(
        [browser] {
            return Evaluate(browser, QStringLiteral("performance.getEntriesByName('first-contentful-paint').length"))
                       .toInt() > 0;
        },
        kLoadTimeout);
}

bool ClickElement(WebBrowser* browser, const QString& elementId)
{
    QWebEngineView* view = static_cast<WebEngineBrowser*>(browser)->View();
    if (!WaitUntilPainted(browser))
        return false;
    // The id is one of the stand-in's fixed element ids.
    const QVariant rect =
        Evaluate(browser, QStringLiteral("(function(){var r=document.getElementById('%1').getBoundingClientRect();"
                                         "return [r.left+r.width/2, r.top+r.height/2];})()")
                              .arg(elementId));
    const QVariantList centre = rect.toList();
    if (centre.size() != 2)
        return false;
    const QPoint at(centre[0].toInt(), centre[1].toInt());
    QWidget* target = view->focusProxy() ? view->focusProxy() : view;
    QTest::mouseClick(target, Qt::LeftButton, {}, at);
    return true;
}

void RoadTest::Listen() { QVERIFY2(road_.UseService(), qPrintable(road_.Failure())); }

void RoadTest::StartAtTheMainWindow()
{
    Listen();
    forms::Form1().Show();
    QVERIFY(QTest::qWaitForWindowExposed(MainWindow()));
}

bool Unloaded(const QPointer<Form2>& window)
{
    return window.isNull() || (window->IsUnloaded() && !window->isVisible() && !forms::Form2().IsLoaded());
}

bool Retired(const QPointer<Form2>& window)
{
    const FormSlot& slot = WindowRegistry::Peek(FormClass::Form2);
    return window.isNull() || (slot.PreparedWindow() == window && slot.IsPreparedAndRendered());
}

QString RoadTest::Link(int songId) const
{
    return QStringLiteral("http://%1/resource/%2").arg(service_.HostPort(), StandinService::Mp3PathFor(songId));
}

QString RoadTest::PlayerAddress(int songId) const { return service_.PlayerAddress(songId); }

void RoadTest::Search(const QString& name)
{
    Form1* form1 = MainWindow();
    form1->Text1->clear();
    TypeText(form1->Text1, name);
    // The search goes ahead at once, or as soon as it is ready.
    QVERIFY2(road_.PressAndWaitForList(), qPrintable(road_.Failure()));
    QVERIFY(QTest::qWaitForWindowExposed(SelectionWindow()));
    QTRY_COMPARE_WITH_TIMEOUT(SelectionWindow()->windowTitle(), QStringLiteral("请选择歌曲"), kLoadTimeout);
    // The list's text is taken just before its completion is handled.
    QTRY_VERIFY2_WITH_TIMEOUT(SelectionWindow()->wb1->BodyText().contains(QStringLiteral("搜索结果")),
                              qPrintable(SelectionWindow()->wb1->BodyText()), kLoadTimeout);
}

void RoadTest::OpenLink(const QString& elementId, const QString& expectedPath)
{
    Form2* form2 = SelectionWindow();
    QSignalSpy complete(form2->wb1, &WebBrowser::DocumentComplete);
    // Every address the page comes to: a page the window leaves at once (a
    // listening page sends the user back to the list) may be gone again
    // before a look at the address would see it.
    QSignalSpy addresses(static_cast<WebEngineBrowser*>(form2->wb1)->View(), &QWebEngineView::urlChanged);
    const auto cameTo = [&] {
        for (const QList<QVariant>& address : addresses) {
            if (address.constFirst().toUrl().toString(QUrl::FullyEncoded).endsWith(expectedPath))
                return true;
        }
        return form2->wb1->LocationURL().endsWith(expectedPath);
    };
    QVERIFY(ClickElement(form2->wb1, elementId));
    QTRY_VERIFY_WITH_TIMEOUT(cameTo(), kLoadTimeout);
    QTRY_VERIFY_WITH_TIMEOUT(complete.count() > 0, kLoadTimeout);
}

void RoadTest::Choose(int songId)
{
    OpenLink(QStringLiteral("song-%1").arg(songId), StandinService::SongPath(songId));
    QTRY_VERIFY_WITH_TIMEOUT(SelectionWindow()->Command1->isEnabled(), kLoadTimeout);
    QVERIFY2(road_.PressChoose(), qPrintable(road_.Failure()));
}

void RoadTest::CloseSelection()
{
    if (Form2* form2 = SelectionWindow())
        form2->close();
    QVERIFY(!forms::Form2().IsLoaded());
}

}  // namespace lumiqo::test
