#pragma once
// How a held key repeats on the desktop.

namespace plat {

// A held key repeats as presses alone from now on, as it does on the systems whose key handling
// the program follows. The X server otherwise sends each repeat as a release and a press with the
// same time, which the toolkit recognises only when the press has already been read: a release
// it misses looks like the key let go, and the canvas ends its hand, redraws the whole view and
// starts the hand again at every such pair. True when the X server agreed; false under another
// window system (nothing to do there) or a server without the keyboard extension.
bool RepeatHeldKeysAsPresses();

}  // namespace plat
