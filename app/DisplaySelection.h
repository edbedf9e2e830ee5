#pragma once

#include <QStringList>

namespace lumiqo {

// What the display server itself offers other programs as the clipboard,
// rather than what Qt keeps of its own copy (Qt answers a read-back from
// that copy, whether or not the server took it).
//
// X: the server names the owner of the CLIPBOARD selection, and every other
// client's request goes to it. Wayland: the compositor hands each focused
// client an offer listing the types of the current selection; a second data
// device of ours on a queue of its own receives that offer as any other
// program would. Both are answered by one round trip to the server, with no
// event of the program's handled meanwhile. Reading the bytes themselves
// cannot be done that way: this process has to answer that request from its
// own event loop. Elsewhere (offscreen, minimal) there is no one else to ask.
namespace display_selection {

// Marks the start of a copy: whatever the server offered before no longer
// counts.
void BeginCopy();

// True when, since BeginCopy, the server offers this process's copy to other
// programs under every one of `types` (types are not told apart on X, where
// Qt answers for every text type it offers).
bool OffersOurCopy(const QStringList& types);

}  // namespace display_selection
}  // namespace lumiqo
