// Whether a file is a program or a document, decided the way the desktop's opener decides what to do
// with it: by its first bytes, and by its type by name and by content in the system's type database.
#include "platform/host/launcher.h"

#include <QFile>
#include <QFileInfo>
#include <QMimeDatabase>

#include <algorithm>

namespace host {

namespace {

// How much of a file's head is read: enough for a desktop entry's leading comment lines.
constexpr qint64 kHeadBytes = 4096;

bool startsAsProgram(const QByteArray &head)
{
    static const char *const kProgramStarts[] = {"\x7f"
                                                 "ELF",
                                                 "#!", "MZ"};
    for (const char *start : kProgramStarts) {
        if (head.startsWith(start)) return true;
    }
    return false;
}

// A desktop entry may open with blank and comment lines before its group header: its first other
// line is "[Desktop Entry]".
bool isDesktopEntry(QByteArray head)
{
    if (head.startsWith("\xef\xbb\xbf")) head.remove(0, 3);
    for (const QByteArray &line : head.split('\n')) {
        const QByteArray trimmed = line.trimmed();
        if (trimmed.isEmpty() || trimmed.startsWith('#')) continue;
        return trimmed == "[Desktop Entry]";
    }
    return false;
}

// Types that run, or make the desktop run something, when opened. A type that inherits one of them (a
// shell, Python, Perl or Ruby script inherits application/x-executable) is refused as well.
constexpr const char *kProgramTypes[] = {
    "application/x-executable",
    "application/x-pie-executable",
    "application/x-sharedlib",
    "application/x-shellscript",
    "application/x-csh",
    "text/x-python",
    "text/x-python3",
    "application/x-perl",
    "text/x-perl",
    "application/x-ruby",
    "text/x-tcl",
    "application/x-desktop",
    "application/x-ms-dos-executable",
    "application/x-msdownload",
    "application/x-ms-ne-executable",
    "application/x-msi",
    "application/x-ms-shortcut",
    "application/x-java-archive",
    "application/vnd.appimage",
    "text/vbscript",
    "application/x-bat",
};

bool inheritsAny(const QMimeType &type, const auto &names)
{
    return std::any_of(std::begin(names), std::end(names),
                       [&type](const char *name) { return type.inherits(QString::fromLatin1(name)); });
}

bool isProgramType(const QMimeType &type) { return type.isValid() && inheritsAny(type, kProgramTypes); }

// What the desktop's opener sees: it asks the same database, by name and by content.
bool hasProgramType(const QFileInfo &info)
{
    const QMimeDatabase types;
    if (isProgramType(types.mimeTypeForFile(info, QMimeDatabase::MatchDefault))) return true;
    if (isProgramType(types.mimeTypeForFile(info, QMimeDatabase::MatchContent))) return true;
    const QList<QMimeType> byName = types.mimeTypesForFileName(info.fileName());
    return std::any_of(byName.begin(), byName.end(), isProgramType);
}

// Types the desktop shows in a viewer or an editor, never runs: text, RTF, HTML, spreadsheets,
// word-processor documents, PDF and images, with the types that inherit them.
constexpr const char *kDocumentTypes[] = {
    "text/plain",      "application/rtf",          "text/rtf",           "text/html", "application/xhtml+xml",
    "application/pdf", "application/vnd.ms-excel", "application/msword",
};
// Families of document types by the start of their names: Office Open XML and OpenDocument files, the
// macro-enabled books and documents of the two Office formats, images.
constexpr const char *kDocumentFamilies[] = {
    "application/vnd.openxmlformats-officedocument.",
    "application/vnd.oasis.opendocument.",
    "application/vnd.ms-excel.",
    "application/vnd.ms-word.",
    "image/",
};

// Script languages inherit text/plain too; the database marks them with the script or program icon.
bool looksLikeScript(const QMimeType &type)
{
    const QString icon = type.genericIconName();
    return icon == QLatin1String("text-x-script") || icon == QLatin1String("application-x-executable");
}

bool isDocumentType(const QMimeType &type)
{
    if (!type.isValid() || looksLikeScript(type)) return false;
    if (inheritsAny(type, kDocumentTypes)) return true;
    return std::any_of(std::begin(kDocumentFamilies), std::end(kDocumentFamilies),
                       [&type](const char *family) { return type.name().startsWith(QLatin1String(family)); });
}

}  // namespace

bool isProgramFile(const QString &path)
{
    const QFileInfo info(path);
    if (!info.isFile()) return false;
    if (info.suffix().compare(u"desktop", Qt::CaseInsensitive) == 0) return true;
    QFile file(path);
    QByteArray head;
    if (file.open(QIODevice::ReadOnly)) head = file.read(kHeadBytes);
    if (startsAsProgram(head) || isDesktopEntry(head) || hasProgramType(info)) return true;
    const bool runnable = info.permissions() & (QFile::ExeOwner | QFile::ExeGroup | QFile::ExeOther);
    if (!runnable) return false;
    // Every file of a FAT disk or a Windows share carries the execute permission: a file whose name
    // says a document, and whose content (above) is no program, opens as the document it is.
    const QMimeDatabase types;
    if (isDocumentType(types.mimeTypeForFile(info, QMimeDatabase::MatchExtension))) return false;
    // The system runs an executable text without "#!" as a shell script.
    const QMimeType type = types.mimeTypeForFile(info, QMimeDatabase::MatchContent);
    return info.suffix().isEmpty() || type.inherits(QStringLiteral("text/plain")) ||
           type.name() == QStringLiteral("application/octet-stream");
}

}  // namespace host
