#pragma once
// The Japanese font names the suite's documents, settings and lists carry (ＭＳ 明朝, ＭＳ Ｐゴシック, ...)
// name fonts a Linux desktop does not have; without a substitute the toolkit falls back to whatever
// font it finds first, often a smaller one. Installed after the application object is made, the
// substitutes change only what is drawn: documents and lists keep the names they were given.

#include <QString>

namespace host {

// Maps each of the suite's font names to the installed Japanese font of the same kind: Mincho to
// IPA Mincho, Gothic to IPA Gothic, the proportional ones to their proportional IPA fonts. Those have no
// bold face, and the bold the toolkit makes in its place is made at every size, for the whole program:
// called before any window draws.
void installFontSubstitutes();

}  // namespace host
