#include "app/Clipboard.h"

#include <QClipboard>
#include <QGuiApplication>

namespace lumiqo {
namespace {

class SystemClipboard : public Clipboard {
public:
    void Clear() override { QGuiApplication::clipboard()->clear(); }
    void SetText(const QString& text) override { QGuiApplication::clipboard()->setText(text); }
    QString GetText() override { return QGuiApplication::clipboard()->text(); }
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
