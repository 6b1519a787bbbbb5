/*
 * Runs the library's DicCreate for tests: both paths are converted from UTF-8 to code page 932 on
 * the way in, the result record is seeded from the caller's preset, and its fixed-size message
 * buffer comes back as UTF-8 text.
 */
#include "testsupport/base/dictionary.h"

#include "platform/cp932/cp932.h"
#include "testsupport/base/files.h"

#include <cstring>

namespace testsupport {

DictionaryBuild runDicCreate(const std::filesystem::path &source, const std::filesystem::path &dictionary,
                             int32_t numberByLine, const DicCreateResult &preset)
{
    DictionaryBuild build;
    build.result = preset;
    build.code = DicCreate(numberByLine, cp932::fromUtf8(source.string()).c_str(),
                           cp932::fromUtf8(dictionary.string()).c_str(), &build.result);
    // strnlen stops at the end of Messages, so a buffer filled without a terminating zero is still
    // read within bounds.
    build.messages = cp932::toUtf8(
        std::string_view(build.result.Messages, strnlen(build.result.Messages, sizeof build.result.Messages)));
    return build;
}

DictionaryBuild buildDictionary(std::string_view sourceBytes, const std::filesystem::path &source,
                                const std::filesystem::path &dictionary, int32_t numberByLine)
{
    writeBytes(source, sourceBytes);
    return runDicCreate(source, dictionary, numberByLine);
}

}  // namespace testsupport
