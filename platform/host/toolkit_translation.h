#pragma once
// The toolkit's own texts in Japanese: the standard buttons (はい, いいえ, キャンセル), the file, colour
// and print dialogs and the overwrite question speak the suite's language whatever the user's locale.
// Every program installs it right after making its application object.

#include <QString>

class QTranslator;

namespace host {

// Installs the toolkit's Japanese catalogue from folder (empty: the folder the toolkit's translations
// were installed in) on the running application, which owns it. Returns it, or nullptr when it cannot
// be found: the program then starts with the toolkit's English texts.
QTranslator *installToolkitTranslation(const QString &folder = QString());

}  // namespace host
