// Held keys as one press: how the display reports a key held down.
//
// An X server repeats a held key as a release and a press, which a program cannot always tell from
// the user letting go and pressing again (Qt marks the pair only when both have arrived together).
// Recording, the single-key capture and the key test need a held key to stay one press, so the
// program asks the server for XKB's detectable auto-repeat: repeats then come as presses of a key
// that is still down, without releases between them. Wayland compositors and other platforms mark
// repeats themselves.
#pragma once

namespace zelvik {

// Asks the display for repeats without releases, for this program's whole connection. True when
// the display now reports them so, or when it is no X11 display (nothing to ask); false when an X
// server refused or lacks the extension (repeats may then come as release and press pairs). Call
// once the application object exists.
bool reportHeldKeysWithoutReleases();

} // namespace zelvik
