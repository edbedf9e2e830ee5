#pragma once

namespace lumiqo {

// An assistive technology that gives the focus to something in a page (a
// link, through its SetFocus action) moves the engine's focus only: the
// keyboard stays with whatever widget had it, and Enter goes there. From this
// call on, such a focus takes the page's view the keyboard focus too; a focus
// a page gives itself does not.
void FollowAccessibleFocusIntoPages();

}  // namespace lumiqo
