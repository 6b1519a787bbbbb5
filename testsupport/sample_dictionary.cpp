#include "testsupport/sample_dictionary.h"

#include "lib/dictdb/dllqv5.h"
#include "platform/cp932/cp932.h"

#include <gtest/gtest.h>

namespace testsupport {

QString sampleFile(const char *name) { return QStringLiteral(TERMA_SOURCE_DIR "/samples/") + QString::fromLatin1(name); }

bool buildSampleDictionary(const QString &path)
{
    DicCreateResult result{};
    const int32_t code = DicCreate(0, cp932::fromUtf8(sampleFile("sample_source.txt").toStdString()).c_str(),
                                   cp932::fromUtf8(path.toStdString()).c_str(), &result);
    EXPECT_EQ(code, DicCreateOk) << result.Messages;
    return code == DicCreateOk;
}

}  // namespace testsupport
