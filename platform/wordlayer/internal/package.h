#pragma once
// The parts of a .docx package (a zip archive), held in memory between open and save so that every part
// the document layer does not edit is written back with the very bytes it was read with.

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <functional>
#include <vector>

namespace wordlayer {

struct PackageLimits {
    int maxParts = 10000;
    // Sum of the uncompressed sizes of all parts, as the archive's directory gives them. A part is read
    // into a buffer of its given size and must fill it exactly: one that inflates to more or less is
    // damaged, so headers that lie cannot make the reader take more than this.
    int64_t maxTotalBytes = int64_t(512) * 1024 * 1024;
};

class MemoryBudget;

// The main part is parsed into a tree several times its size; pictures and other parts are only held.
constexpr int64_t kMaxMainPartBytes = int64_t(64) * 1024 * 1024;

enum class PackageStatus { Ok, NotFound, NotAZip, Damaged, TooLarge, WriteFailed, Stopped };

// Parts are unpacked in steps of about this many bytes (some milliseconds).
constexpr int64_t kUnpackStepBytes = int64_t(1) << 20;

struct PackagePart {
    QString name;         // the entry's name in the archive, e.g. "word/document.xml"
    QByteArray bytes;     // uncompressed content
    bool stored = false;  // kept uncompressed in the archive it came from
};

class Package {
public:
    // Every part's buffer is charged to budget (when given) before the part is unpacked; a refused
    // charge ends the read with TooLarge and the budget says where. between, when given, is called after
    // every kUnpackStepBytes unpacked and answers whether to go on (Stopped when it answered false).
    PackageStatus read(const QString &path, const PackageLimits &limits = {}, MemoryBudget *budget = nullptr,
                       const std::function<bool()> &between = {});
    // After a read that ended in TooLarge for a limit of the package: what the archive holds.
    int64_t partCount() const { return m_partCount; }
    int64_t unpackedBytes() const { return m_unpackedBytes; }
    // Writes every part in its original order into a temporary file beside path, then renames it over
    // path: a failed write leaves the old file as it was, and reason (when given) says why.
    PackageStatus write(const QString &path, QString *reason = nullptr) const;
    QByteArray zipBytes() const;

    const PackagePart *find(const QString &name) const;
    // Replaces the bytes of an existing part; false when there is no such part.
    bool replace(const QString &name, const QByteArray &bytes);
    const std::vector<PackagePart> &parts() const { return m_parts; }

private:
    std::vector<PackagePart> m_parts;
    int64_t m_partCount = 0;
    int64_t m_unpackedBytes = 0;
};

}  // namespace wordlayer
