/*
 * Loads the toolkit's qtbase catalogue for Japan's Japanese from the given folder, or from the
 * installed translations path when none is given, and installs it on the running application,
 * which becomes its parent.
 */
#include "platform/host/toolkit_translation.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace host {

QTranslator *installToolkitTranslation(const QString &folder)
{
    QCoreApplication *app = QCoreApplication::instance();
    // Without an application object there is nothing to own or install the translator.
    if (!app) return nullptr;
    const QString from = folder.isEmpty() ? QLibraryInfo::path(QLibraryInfo::TranslationsPath) : folder;
    auto *translator = new QTranslator(app);
    // qtbase holds every text of the widgets and dialogs the suite uses.
    if (!translator->load(QLocale(QLocale::Japanese, QLocale::Japan), u"qtbase"_qs, u"_"_qs, from) ||
        !QCoreApplication::installTranslator(translator)) {
        delete translator;
        return nullptr;
    }
    return translator;
}

}  // namespace host
