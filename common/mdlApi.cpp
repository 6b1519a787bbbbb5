/*
 * Reads and writes configuration values through the profile module, and also holds the keyed table
 * plus small text and path helpers. Every configuration call resolves its file name through
 * iniFile. An empty name means profile::iniPath(), and a relative name is placed in the
 * configuration folder. Api_GetIni reads through profile::readValue; when nothing usable is
 * stored, it writes the default back through Api_TryWriteIni. Api_WriteIni and Api_SaveIni wrap
 * that same writer, so every write failure surfaces as the text of a std::error_code.
 */
#include "common/mdlApi.h"

#include "platform/cp932/cp932.h"
#include "platform/host/prompter.h"
#include "platform/profile/profile.h"

#include <QDir>
#include <QFileInfo>

#include <cmath>
#include <filesystem>
#include <system_error>

namespace {

constexpr std::size_t kMaxValueBytes = 255;  // the value buffer of the profile reader holds 256 with its NUL

std::filesystem::path iniFile(const QString &fileName)
{
    if (fileName.isEmpty()) return profile::iniPath();
    const std::filesystem::path name(fileName.toStdString());
    return name.is_absolute() ? name : profile::configFolder() / name;
}

// The longest prefix of value whose code page 932 form takes at most kMaxValueBytes, never ending inside
// a character (a surrogate pair is one character; a character CP932 lacks is written as one "?").
QString cutToValueBuffer(const QString &value)
{
    // Each UTF-16 unit encodes to at most two CP932 bytes (a surrogate pair becomes one "?"). Text
    // of up to 127 units therefore always fits, and the per-character encoding below is skipped.
    if (static_cast<std::size_t>(value.size()) * 2 <= kMaxValueBytes) return value;
    std::size_t bytes = 0;
    qsizetype i = 0;
    while (i < value.size()) {
        // A high surrogate counts as one character together with a following low surrogate. A lone
        // surrogate is measured on its own.
        const qsizetype units =
            value[i].isHighSurrogate() && i + 1 < value.size() && value[i + 1].isLowSurrogate() ? 2 : 1;
        const std::u16string character(reinterpret_cast<const char16_t *>(value.utf16()) + i, units);
        const std::size_t width = cp932::fromUtf16(character).size();
        // Example: 127 two-byte characters take 254 bytes. A 128th two-byte character would make
        // 256 > 255 and stop the loop, while a one-byte character would still fit at 255.
        if (bytes + width > kMaxValueBytes) break;
        bytes += width;
        i += units;
    }
    return value.left(i);
}

}  // namespace

bool KeyedTable::add(const QString &key, int16_t item)
{
    // A duplicate key is rejected, so the first item added for a key wins. Lookups scan linearly
    // in insertion order.
    if (exists(key)) return false;
    entries_.append({key, item});
    return true;
}

bool KeyedTable::exists(const QString &key) const
{
    for (const auto &entry : entries_)
        if (entry.first == key) return true;
    return false;
}

int16_t KeyedTable::item(const QString &key) const
{
    for (const auto &entry : entries_)
        if (entry.first == key) return entry.second;
    // 0 is also a real item (黒 is 0), so only exists() can tell a missing key apart.
    return 0;
}

QList<QString> KeyedTable::keys() const
{
    QList<QString> result;
    for (const auto &entry : entries_) result.append(entry.first);
    return result;
}

QString Api_IniPath(const QString &fileName) { return QString::fromStdString(iniFile(fileName).string()); }

QString Api_GetIni(const QString &section, const QString &key, const QString &defaultValue, const QString &fileName,
                   QString *unwritten)
{
    const std::optional<std::string> stored =
        profile::readValue(iniFile(fileName), section.toStdString(), key.toStdString());
    // An empty stored string is treated like a missing one, so the default gets written.
    if (stored && !stored->empty()) {
        QString value = QString::fromStdString(*stored);
        const qsizetype nul = value.indexOf(QChar(u'\0'));
        if (nul >= 0) value.truncate(nul);
        return cutToValueBuffer(value);
    }
    // The default is returned whether or not writing it back worked. The failure text reaches the
    // caller only when unwritten is non-null.
    const std::optional<QString> failure = Api_TryWriteIni(section, key, defaultValue, fileName);
    if (failure && unwritten) *unwritten = *failure;
    return defaultValue;
}

bool Api_WriteIni(const QString &section, const QString &key, const QString &value, const QString &fileName)
{
    return !Api_TryWriteIni(section, key, value, fileName);
}

std::optional<QString> Api_TryWriteIni(const QString &section, const QString &key, const QString &value,
                                       const QString &fileName)
{
    const std::error_code error =
        profile::writeKey(iniFile(fileName), section.toStdString(), key.toStdString(), value.toStdString());
    if (!error) return std::nullopt;
    // std::error_code::message returns narrow text in the local encoding, hence fromLocal8Bit.
    return QString::fromLocal8Bit(error.message());
}

host::Message Api_IniFailureMessage(const QString &fileName, const QString &reason)
{
    return {u"設定を保存できませんでした。\n"_qs + QDir::toNativeSeparators(Api_IniPath(fileName)), u"メッセージ"_qs,
            host::Icon::Error, host::Buttons::Ok, reason};
}

bool Api_SaveIni(host::Prompter &prompter, const QString &section, const QString &key, const QString &value,
                 const QString &fileName)
{
    const std::optional<QString> failure = Api_TryWriteIni(section, key, value, fileName);
    // The prompter's answer is ignored; the message only informs the user.
    if (failure) prompter.ask(Api_IniFailureMessage(fileName, *failure));
    return !failure;
}

std::optional<int16_t> Api_ToInt16(const QString &text)
{
    bool ok = false;
    const double number = text.trimmed().toDouble(&ok);
    // Infinity and NaN parse successfully but are rejected here.
    if (!ok || !std::isfinite(number)) return std::nullopt;
    // nearbyint rounds a half to the even neighbour in the default rounding mode.
    const double whole = std::nearbyint(number);
    // The range is checked after rounding: 32767.4 becomes 32767 and is accepted, while 32767.5
    // rounds to the even 32768 and is rejected.
    if (whole < -32768.0 || whole > 32767.0) return std::nullopt;
    return static_cast<int16_t>(whole);
}

QString Api_FillMark(const QString &templ, const QString &value)
{
    const qsizetype mark = templ.indexOf(u'?');
    // Only the first "?" is replaced: template "a?b?" with value "x" gives "axb?".
    if (mark < 0) return {};
    return templ.left(mark) + value + templ.mid(mark + 1);
}

QString Api_CaptionFile(const QString &caption)
{
    // Example: in "QV5辞書作成(新規)" (11 characters) the "(" is at index 7, so open is 8 and count is
    // 11-8-1 = 2, giving "新規". An empty caption gives count -1 and returns "".
    const qsizetype open = caption.indexOf(u'(') + 1;  // from 1; 0 when there is none
    const qsizetype count = caption.size() - open - 1;
    if (count < 0) return {};
    return caption.mid(open, count);
}

QString Api_GetFolder(const QString &path)
{
    const qsizetype slash = path.lastIndexOf(u'/');
    // Only "/" is recognised as a separator; a path with backslashes yields "".
    return slash < 0 ? QString() : path.left(slash + 1);
}

bool Api_IsDicPathOk(const QString &path)
{
    if (path.trimmed().isEmpty()) return false;
    if (path.right(4).toLower() != u".qv5") return false;
    std::error_code error;
    // The error_code overload makes a missing or unreadable path give false instead of throwing.
    return std::filesystem::is_regular_file(std::filesystem::path(path.toStdString()), error) && !error;
}
