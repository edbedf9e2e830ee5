#include "app/Clipboard.h"

#include "platform/display/DisplaySelection.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

namespace lumiqo {
namespace {

// The names other toolkits ask for UTF-8 text by: GTK on Wayland asks for
// either of the first two, X clients through Xwayland for UTF8_STRING. Qt
// alone offers text/plain, and on Wayland its UTF-8 twin, but not UTF8_STRING.
const QStringList& TextTypes()
{
    static const QStringList types{QStringLiteral("text/plain;charset=utf-8"), QStringLiteral("UTF8_STRING"),
                                   QStringLiteral("text/plain")};
    return types;
}

class SystemClipboard : public Clipboard {
public:
    void Clear() override { QGuiApplication::clipboard()->clear(); }

    void SetText(const QString& text) override
    {
        ownType_ = display_selection::BeginCopy();
        auto* data = new QMimeData;
        const QByteArray utf8 = text.toUtf8();
        for (const QString& type : TextTypes())
            data->setData(type, utf8);
        if (!ownType_.isEmpty())
            data->setData(ownType_, QByteArray());
        QGuiApplication::clipboard()->setMimeData(data);
    }

    // Qt would read its own copy back; the text counts only once the display
    // server offers it to other programs.
    QString GetText() override
    {
        QStringList types = TextTypes();
        if (!ownType_.isEmpty())
            types << ownType_;
        if (!display_selection::OffersOurCopy(types))
            return QString();
        return QGuiApplication::clipboard()->text();
    }

private:
    QString ownType_;
};

Clipboard*& Replacement()
{
    static Clipboard* replacement = nullptr;
    return replacement;
}

}  // namespace

Clipboard& Clipboard::Current()
{
    static SystemClipboard system;
    return Replacement() ? *Replacement() : system;
}

void Clipboard::ReplaceForTesting(Clipboard* clipboard) { Replacement() = clipboard; }

}  // namespace lumiqo
