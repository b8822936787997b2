#pragma once
// Which keys type a character into the sale screen's boxes, the one rule their key filters
// start from.
class QKeyEvent;

namespace sales::forms {

// A key that types a character (not a move, a function key or a control key). With Alt held
// the box still types the character, so the box's rule still applies to it; a real Alt
// shortcut (a button's mnemonic) is taken before any box sees the key.
bool Escribe(const QKeyEvent* e);

}  // namespace sales::forms
