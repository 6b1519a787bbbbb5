// mdlBtr: building a dictionary through the library's DicCreate.

#include "common/mdlBtr.h"

#include "common/internal/mdlBtrLibrary.h"
#include "platform/cp932/cp932.h"

#include <cstring>

void Btr_CopyCreateResult(const DicCreateResult &result, DicCreateSummary &summary)
{
    summary.JeCount = static_cast<int32_t>(result.JeCount);
    summary.EjCount = static_cast<int32_t>(result.EjCount);
    summary.LineCount = static_cast<int32_t>(result.LineCount);
    // The library ends its text with a NUL; a text that fills the whole field is taken as it stands.
    const std::size_t length = strnlen(result.Messages, sizeof result.Messages);
    summary.Messages = QString::fromStdU16String(cp932::toUtf16(std::string_view(result.Messages, length)));
}

int16_t Btr_DicCreate(int16_t mode, const QString &source, const QString &dictionary, DicCreateSummary &summary,
                      DicCreatePacing *pacing)
{
    DicCreateResult result;
    std::memset(&result, 0, sizeof result);
    int16_t status = BtrManagerInactive;
    const auto create = mdlbtr_detail::dllqv5().dicCreate;
    const std::u16string sourceText = source.toStdU16String(), dictionaryText = dictionary.toStdU16String();
    // A character that code page 932 lacks would reach the library as "?" and name another file.
    if (create && !(cp932::canEncode(sourceText) && cp932::canEncode(dictionaryText)))
        status = BtrBadFileName;
    else if (create)
        status = static_cast<int16_t>(create(mode == 1 ? 1 : 0, cp932::fromUtf16(sourceText).c_str(),
                                             cp932::fromUtf16(dictionaryText).c_str(), &result));
    if (pacing) pacing->countPhase();
    Btr_CopyCreateResult(result, summary);
    if (pacing) {
        pacing->countPhase();
        pacing->processEvents();
    }
    return status;
}
