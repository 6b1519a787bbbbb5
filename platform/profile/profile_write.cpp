/*
 * Sets one key in the profile file by rewriting its text and replacing the file whole. writeKey
 * checks the arguments, resolves the target, makes its folder, takes the FolderLock, reads the old
 * text under it, builds the new text with withValue and hands it to host::saveWholeFile, so no
 * other writer of the suite reads between the read and the save. withValue copies the old text
 * around a single insertion or replacement, with lineEndOf and isBlankLine choosing the line end
 * and where new lines go. writeString is writeKey reduced to success or failure.
 */
#include "platform/profile/profile.h"

#include "platform/host/whole_file.h"
#include "platform/profile/internal/ini_file.h"
#include "platform/profile/internal/ini_text.h"

namespace profile {

namespace {

using detail::IniLine;
using detail::IniText;
using detail::LineKind;

bool holdsLineBreakOrNul(std::string_view s)
{
    // The explicit length 3 keeps the NUL in the set; a plain literal would end before it.
    return s.find_first_of(std::string_view("\r\n\0", 3)) != std::string_view::npos;
}

bool isWritable(std::string_view section, std::string_view key, std::string_view value)
{
    // Each check keeps the written line readable by classify: CR, LF or NUL would split or cut it,
    // ']' would end the header early, '=' would move the split, and a leading ';' or '[' would
    // turn the key line into a comment or a header.
    if (holdsLineBreakOrNul(section) || holdsLineBreakOrNul(key) || holdsLineBreakOrNul(value)) return false;
    const std::string_view s = detail::trimBlanks(section);
    const std::string_view k = detail::trimBlanks(key);
    if (s.empty() || k.empty()) return false;
    if (s.find(']') != std::string_view::npos) return false;
    // k is not empty here, so front() is valid.
    if (k.find('=') != std::string_view::npos || k.front() == ';' || k.front() == '[') return false;
    return true;
}

// The line end that new lines get: the file's own, LF in a file that has none yet.
std::string_view lineEndOf(const IniText &ini)
{
    for (const IniLine &line : ini.lines)
        if (line.end > line.contentEnd) return ini.text.substr(line.contentEnd, line.end - line.contentEnd);
    return "\n";
}

bool isBlankLine(const IniText &ini, const IniLine &line)
{
    return detail::trimBlanks(ini.text.substr(line.begin, line.contentEnd - line.begin)).empty();
}

// The text with key set to value; every other byte as it was.
std::string withValue(const IniText &ini, std::string_view section, std::string_view key, std::string_view value)
{
    const std::string_view text = ini.text;
    const std::string_view eol = lineEndOf(ini);
    // The key goes in trimmed; the value as given, so its own blanks reach the file.
    const std::string keyLine = std::string(detail::trimBlanks(key)) + "=" + std::string(value);
    std::string out;
    out.reserve(text.size() + keyLine.size() + section.size() + 8);

    const auto range = detail::findSection(ini, section);
    if (!range) {
        // No such section: the old text is kept whole and the section appended after it.
        out.append(text);
        if (!ini.lines.empty()) {
            const IniLine &last = ini.lines.back();
            // For "[A]\nx=1" the last line lacks its line end, so one is added, then a second for
            // the blank line, giving "[A]\nx=1\n\n[B]\ny=2\n".
            if (last.end == last.contentEnd) out.append(eol);
            if (!isBlankLine(ini, last)) out.append(eol);  // a blank line between sections
        }
        // An empty file has no lines and gets the header at once; the name is trimmed but keeps
        // the caller's spelling.
        out.append("[").append(detail::trimBlanks(section)).append("]").append(eol);
        out.append(keyLine).append(eol);
        return out;
    }

    if (const auto found = detail::findKey(ini, *range, key)) {
        const IniLine &line = ini.lines[*found];
        // Keep the key as spelled and the blanks after "=" unless the old value was empty.
        std::size_t valueStart = line.valueBegin;
        while (valueStart < line.contentEnd && (text[valueStart] == ' ' || text[valueStart] == '\t')) ++valueStart;
        // For "  Je = old  " the new value starts after "= " and replaces all up to the line end,
        // trailing blanks included: "  Je = new".
        if (valueStart == line.contentEnd) valueStart = line.valueBegin;
        out.append(text.substr(0, valueStart));
        out.append(value);
        // The old line end and every later line follow unchanged.
        out.append(text.substr(line.contentEnd));
        return out;
    }

    // A new key goes after the last line of the section that is not blank (the header at least).
    std::size_t after = range->header;
    // Comments and other lines count, blank lines do not: in "[A]\nx=1\n\n\n[B]" the key goes
    // after x=1, before both blank lines.
    for (std::size_t i = range->header + 1; i < range->end; ++i)
        if (!isBlankLine(ini, ini.lines[i])) after = i;
    const IniLine &anchor = ini.lines[after];
    out.append(text.substr(0, anchor.end));
    if (anchor.end == anchor.contentEnd) out.append(eol);  // the anchor was the file's last line
    out.append(keyLine).append(eol);
    // The rest of the file, the section's closing blank lines included, follows unchanged.
    out.append(text.substr(anchor.end));
    return out;
}

}  // namespace

std::error_code writeKey(const std::filesystem::path &file, std::string_view section, std::string_view key,
                         std::string_view value)
{
    // Checked before touching the disk, so a refused write makes no folder, lock file or profile.
    if (!isWritable(section, key, value)) return std::make_error_code(std::errc::invalid_argument);

    // Resolved before locking and reading, so lock, read and replacement all concern the file a
    // link points to.
    const std::filesystem::path target = detail::resolveTarget(file);
    std::error_code ec;
    if (std::filesystem::is_directory(target, ec)) return std::make_error_code(std::errc::is_a_directory);
    // Succeeds when the folder is already there; a plain file standing where a folder should be
    // makes it fail.
    std::filesystem::create_directories(target.parent_path(), ec);
    if (ec) return ec;

    // Held to the end of the function, across read and save, so two writers' read-modify-write
    // cycles never interleave.
    const detail::FolderLock lock(target);
    std::string old;
    const detail::ReadResult read = detail::readFile(target, old, &ec);
    // Only Failed stops the write; Missing, a FIFO in the file's place included, starts from empty
    // text.
    if (read == detail::ReadResult::Failed) return ec;
    const bool exists = read == detail::ReadResult::Ok;
    const std::string updated = withValue(detail::parseIni(old), section, key, value);
    // An existing file that would come out byte for byte the same is left alone: no save, no new
    // inode, and no error even where the folder cannot be written.
    if (exists && updated == old) return {};
    // saveWholeFile gives an errno value, 0 meaning success, which is wrapped in the system
    // category.
    if (const int error = host::saveWholeFile(target, updated)) return std::error_code(error, std::system_category());
    return {};
}

bool writeString(const std::filesystem::path &file, std::string_view section, std::string_view key,
                 std::string_view value)
{
    // An empty error_code converts to false, so this is true exactly when the key was written or
    // already held the value.
    return !writeKey(file, section, key, value);
}

}  // namespace profile
