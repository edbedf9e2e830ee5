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

// On Wayland, makes the second data device now, before any window of the
// program has had the keyboard focus (one round trip to the compositor).
// The protocol promises a device the selection as its client gets the focus
// and while it holds it; mutter keeps that promise only to the devices the
// client had when the focus came, so a device made later, while a window
// has the focus, would hear of no copy until the focus moved.
void WatchFromStart();

// Marks the start of a copy: whatever the server offered before no longer
// counts. On Wayland, returns a type name of this copy's own, to be offered
// beside the text: another program's selection may offer the same text
// types, and a compositor that refused our copy (a stale input serial) keeps
// that one, so only this name tells the offer is ours. Empty elsewhere (X
// names the owner).
QString BeginCopy();

// True when, since BeginCopy, the server offers this process's copy to other
// programs under every one of `types`, the copy's own name among them
// (types are not told apart on X, where Qt answers for every text type it
// offers).
bool OffersOurCopy(const QStringList& types);

}  // namespace display_selection
}  // namespace lumiqo
