/*
 * Runs the library's DicCreate over the bundled sample source and reports any code other than
 * DicCreateOk as a non-fatal test failure.
 */
#include "testsupport/sample_dictionary.h"

#include "testsupport/base/dictionary.h"

#include <gtest/gtest.h>

namespace testsupport {

bool buildSampleDictionary(const QString &path)
{
    const DictionaryBuild build = runDicCreate(samplePath("sample_source.txt"), path.toStdString());
    // EXPECT_EQ rather than ASSERT_EQ lets the function still return its result, so the caller can
    // stop the test with ASSERT_TRUE.
    EXPECT_EQ(build.code, DicCreateOk) << build.messages;
    return build.ok();
}

}  // namespace testsupport
