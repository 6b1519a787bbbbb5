/*
 * Joins the install folder with a file name picked by index, or with help/ and a page name, and
 * passes the path to the launcher, which reports any failure through the prompter.
 */
#include "main/dialogs/toolFiles.h"

#include "common/mdlApi.h"
#include "main/config/config.h"
#include "main/config/mainServices.h"

#include <iterator>

using namespace Qt::StringLiterals;

namespace {

const char16_t *const kDicMentFiles[] = {u"辞書新規作成.XLS", u"DictBuild", u"DictMerge", u"DictAdmin"};

}  // namespace

void Tool_RunDicMent(const MainServices &services, int index)
{
    // An index outside 0 to 3, such as -1 or 4, returns before anything starts.
    if (index < 0 || index >= static_cast<int>(std::size(kDicMentFiles))) return;
    Api_RunFile(services.launcher, services.prompter,
                services.config.gstrInstDir() + QString::fromUtf16(kDicMentFiles[index]));
}

void Tool_RunHelp(const MainServices &services, const QString &page)
{
    Api_ShowDocument(services.launcher, services.prompter, services.config.gstrInstDir() + u"help/"_s + page);
}
