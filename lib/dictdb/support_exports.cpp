// The small support exports: folder getters, the lower-casing copy, the Shift-JIS substring search and
// the two logs. The width conversion is in zentohan.cpp.

#include "lib/dictdb/dllqv5.h"
#include "lib/dictdb/internal/library_paths.h"

#include "platform/cp932/cp932.h"

#include <cstdio>
#include <cstring>
#include <string>

#define DLLQV5_EXPORT extern "C" __attribute__((visibility("default")))

namespace {

constexpr std::size_t kPathAreaSize = 256;
constexpr std::size_t kLowerCaseLimit = 200;

// Each getter returns its own static area, valid until its next call.
const char *folderGetter(char (&area)[kPathAreaSize], const char *key)
{
    std::memset(area, 0, kPathAreaSize);
    const std::string value = cp932::fromUtf8(dllqv5::configuredFolder(key));
    const std::string_view cut = cp932::cutAtCharBoundary(value, kPathAreaSize - 1);
    std::memcpy(area, cut.data(), cut.size());
    return area;
}

struct LogWriter {
    const char *fileName;
    int calls = 0;
};

LogWriter debugLog{"qv4debuglog.log"};
LogWriter errorLog{"qv4errorlog.log"};

// The first call in a process starts the log afresh, later calls append. A log that cannot be
// opened is skipped: logging must never fail the caller.
void writeLogLine(LogWriter &log, const char *sourceFile, int32_t line, const char *message)
{
    const std::string folder = cp932::fromUtf8(dllqv5::configuredFolder("TMPPATH"));
    const std::string cp932Path = folder + "/" + log.fileName;
    if (cp932Path.size() > 255) return;
    std::FILE *file = std::fopen(dllqv5::pathToUtf8(cp932Path).c_str(), log.calls == 0 ? "w" : "a");
    if (!file) return;
    static const std::string lineWord = cp932::fromUtf8("行目: ");
    std::fprintf(file, "%s - %4d%s%s\n", sourceFile ? sourceFile : "", static_cast<int>(line), lineWord.c_str(),
                 message ? message : "");
    std::fclose(file);
    ++log.calls;
}

}  // namespace

DLLQV5_EXPORT const char *CommonGetKd4ImgPath(void)
{
    static char area[kPathAreaSize];
    return folderGetter(area, "KD4IMGPATH");
}

DLLQV5_EXPORT const char *CommonGetInstallPath(void)
{
    static char area[kPathAreaSize];
    return folderGetter(area, "INSTPATH");
}

DLLQV5_EXPORT const char *CommonGetDicPath(void)
{
    static char area[kPathAreaSize];
    return folderGetter(area, "KD4DICPATH");
}

DLLQV5_EXPORT const char *CommonGetTempPath(void)
{
    static char area[kPathAreaSize];
    return folderGetter(area, "TMPPATH");
}

// Lower-cases single-byte A-Z; double-byte characters are copied whole, so their trail bytes stay.
// At most 200 bytes and a NUL are written, never half a character.
DLLQV5_EXPORT void CommonConvUpToLow(const char *input, char *output)
{
    if (!output) return;
    const std::string_view text = input ? std::string_view(input) : std::string_view();
    std::size_t i = 0;
    while (i < text.size()) {
        const std::size_t length = cp932::charLength(text, i);
        if (i + length > kLowerCaseLimit) break;
        if (length == 1) {
            const char c = text[i];
            output[i] = (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
        } else {
            output[i] = text[i];
            output[i + 1] = text[i + 1];
        }
        i += length;
    }
    output[i] = '\0';
}

// A match starts only at a character start, so the trail byte of a double-byte character is never
// taken for a single-byte character of the text to find.
DLLQV5_EXPORT const char *CommonJstrstr(const char *text, const char *find)
{
    if (!text || !find || text[0] == '\0') return nullptr;
    const std::string_view haystack(text);
    const std::size_t findLength = std::strlen(find);
    for (std::size_t i = 0; i < haystack.size(); i += cp932::charLength(haystack, i)) {
        if (haystack.size() - i >= findLength && std::memcmp(text + i, find, findLength) == 0) return text + i;
    }
    return nullptr;
}

DLLQV5_EXPORT void CommonDEBUG_log(const char *sourceFile, int32_t line, const char *message)
{
    writeLogLine(debugLog, sourceFile, line, message);
}

DLLQV5_EXPORT void CommonError_log(const char *sourceFile, int32_t line, const char *message)
{
    writeLogLine(errorLog, sourceFile, line, message);
}
