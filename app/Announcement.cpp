#include "app/Announcement.h"

#include <QAccessible>
#include <QAccessibleObject>
#include <QEvent>
#include <QTimer>
#include <QWidget>

#include <utility>

namespace lumiqo {
namespace {

// The source of a window's announcements: no widget, so nothing is drawn and
// no Tab stop or layout changes; only assistive technology sees it.
class Announcer : public QObject {
    Q_OBJECT

public:
    explicit Announcer(QWidget* window) : QObject(window) { window->installEventFilter(this); }

    QString text;

    void Say(const QString& said)
    {
        // A window that is still coming up would have its own title and focus
        // spoken over the news: it waits until the window is active.
        if (static_cast<QWidget*>(parent())->isActiveWindow()) {
            Emit(said);
            return;
        }
        pending_ = said;
        // Said all the same if the window never becomes active.
        QTimer::singleShot(kLongestWaitMs, this, &Announcer::EmitPending);
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        // After the focus events that follow the activation.
        if (event->type() == QEvent::WindowActivate && !pending_.isEmpty())
            QTimer::singleShot(0, this, &Announcer::EmitPending);
        return false;
    }

private:
    static constexpr int kLongestWaitMs = 2000;

    void EmitPending()
    {
        if (!pending_.isEmpty())
            Emit(std::exchange(pending_, QString()));
    }

    void Emit(const QString& said)
    {
        text = said;
        QAccessibleEvent named(this, QAccessible::NameChanged);
        QAccessible::updateAccessibility(&named);
        // A screen reader speaks a notification as it is shown.
        QAccessibleEvent shown(this, QAccessible::ObjectShow);
        QAccessible::updateAccessibility(&shown);
    }

    QString pending_;
};

class AnnouncerAccessible : public QAccessibleObject {
public:
    explicit AnnouncerAccessible(Announcer* announcer) : QAccessibleObject(announcer) {}

    QAccessibleInterface* parent() const override { return QAccessible::queryAccessibleInterface(object()->parent()); }
    int childCount() const override { return 0; }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QString text(QAccessible::Text kind) const override
    {
        return kind == QAccessible::Name ? static_cast<Announcer*>(object())->text : QString();
    }
    QAccessible::Role role() const override { return QAccessible::Notification; }
    QAccessible::State state() const override { return {}; }
};

}  // namespace

void Announce(QWidget* window, const QString& text)
{
    static const bool factoryInstalled = [] {
        QAccessible::installFactory([](const QString& className, QObject* object) -> QAccessibleInterface* {
            // Asked for objects of every kind, some half built or half
            // destroyed (the engine's): only ours are looked at.
            if (!className.endsWith(QLatin1String("Announcer")))
                return nullptr;
            if (auto* announcer = qobject_cast<Announcer*>(object))
                return new AnnouncerAccessible(announcer);
            return nullptr;
        });
        return true;
    }();
    Q_UNUSED(factoryInstalled);
    if (!window || !QAccessible::isActive())
        return;
    window = window->window();
    auto* announcer = window->findChild<Announcer*>(QString(), Qt::FindDirectChildrenOnly);
    if (!announcer)
        announcer = new Announcer(window);
    announcer->Say(text);
}

QString InShort(const QString& text, qsizetype most)
{
    if (text.size() <= most)
        return text;
    // Never half a character.
    const qsizetype start = most > 0 && text.at(most - 1).isHighSurrogate() ? most - 1 : most;
    return QStringLiteral("%1……（共 %2 个字符）").arg(text.left(start)).arg(text.size());
}

}  // namespace lumiqo

#include "Announcement.moc"
