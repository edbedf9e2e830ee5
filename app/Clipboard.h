#pragma once

#include <QString>

namespace lumiqo {

// The system clipboard as plain text. Tests may put a stand-in in its place
// to see how a handler copes with a clipboard that does not keep the text.
class Clipboard {
public:
    virtual ~Clipboard() = default;
    virtual void Clear() = 0;
    virtual void SetText(const QString& text) = 0;
    virtual QString GetText() = 0;

    // The clipboard in use: the system's unless a test replaced it.
    static Clipboard& Current();
    // Replaces the clipboard in use; nullptr restores the system's.
    static void ReplaceForTesting(Clipboard* clipboard);
};

}  // namespace lumiqo
