#include "platform/wordlayer/internal/package.h"

#include "platform/host/save_file.h"
#include "platform/wordlayer/internal/memorybudget.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>
#include <QSet>

#include <zip.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <limits>
#include <memory>

namespace wordlayer {

namespace {

struct ZipCloser {
    void operator()(zip_t *z) const
    {
        if (z) zip_discard(z);
    }
};
using ZipHandle = std::unique_ptr<zip_t, ZipCloser>;

struct ZipFileCloser {
    void operator()(zip_file_t *f) const
    {
        if (f) zip_fclose(f);
    }
};

bool looksLikeZip(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return false;
    const QByteArray head = f.read(4);
    // Local file header, or the end record of an empty archive.
    return head == QByteArray("PK\x03\x04", 4) || head == QByteArray("PK\x05\x06", 4);
}

// What libzip takes to hold the archive's directory, from the directory's size as the end record gives
// it (the zip64 one's where the archive has one): every entry's record with its name, a name of legacy
// bytes also in its UTF-8 form (up to three bytes for one), and the library's own record of each entry.
// Unknown (-1) when no end record is found; libzip then refuses the archive itself.
int64_t directoryPrice(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return -1;
    constexpr qint64 kEndRecord = 22, kMostComment = 0xFFFF;
    const qint64 size = f.size();
    const qint64 from = std::max<qint64>(0, size - kEndRecord - kMostComment);
    if (!f.seek(from)) return -1;
    const QByteArray tail = f.read(size - from);
    const qsizetype at = tail.lastIndexOf(QByteArray("PK\x05\x06", 4));
    if (at < 0 || tail.size() - at < kEndRecord) return -1;
    const auto field = [](const QByteArray &bytes, qsizetype offset, int length) {
        uint64_t value = 0;
        for (int i = length - 1; i >= 0; --i) value = value << 8 | static_cast<uint8_t>(bytes[offset + i]);
        return value;
    };
    uint64_t entries = field(tail, at + 10, 2);
    uint64_t directory = field(tail, at + 12, 4);
    // A zip64 archive gives the true counts in its own end record, which its locator just before points at.
    constexpr qint64 kLocator = 20, kZip64EndRecord = 56;
    if ((entries == 0xFFFF || directory == 0xFFFFFFFF) && at >= kLocator &&
        tail.mid(at - kLocator, 4) == QByteArray("PK\x06\x07", 4)) {
        const auto offset = static_cast<qint64>(field(tail, at - kLocator + 8, 8));
        if (offset < 0 || offset > size - kZip64EndRecord || !f.seek(offset)) return -1;
        const QByteArray record = f.read(kZip64EndRecord);
        if (record.size() < kZip64EndRecord || !record.startsWith(QByteArray("PK\x06\x06", 4))) return -1;
        entries = field(record, 32, 8);
        directory = field(record, 40, 8);
    }
    constexpr int64_t kEntryBytes = 320;  // libzip's records of one entry, measured: 290 bytes
    constexpr uint64_t kMost = uint64_t(1) << 50;
    return static_cast<int64_t>(std::min(directory, kMost) * 4 + std::min(entries, kMost) * kEntryBytes);
}

// A part's name as this reader keeps it: UTF-16 (at most two bytes for each byte of UTF-8), with the
// string's header, and its entry in the set of names.
int64_t namePrice(const char *utf8) { return static_cast<int64_t>(std::strlen(utf8)) * 2 + 96; }

}  // namespace

PackageStatus Package::read(const QString &path, const PackageLimits &limits, MemoryBudget *budget,
                            const std::function<bool()> &between)
{
    m_parts.clear();
    m_partCount = 0;
    m_unpackedBytes = 0;
    if (!QFileInfo(path).isFile()) return PackageStatus::NotFound;
    if (!looksLikeZip(path)) return PackageStatus::NotAZip;

    // libzip holds the directory while the parts are read, and this reader the names: both are charged
    // before they are read, and the directory given back when the archive is closed.
    int64_t directory = 0;
    const auto closed = qScopeGuard([&] {
        if (budget) budget->release(directory);
    });
    if (budget) {
        budget->setStage(QStringLiteral("部品の一覧を読むところ"));
        directory = std::max<int64_t>(0, directoryPrice(path));
        if (!budget->charge(directory)) {
            directory = 0;
            return PackageStatus::TooLarge;
        }
    }
    int error = 0;
    ZipHandle zip(zip_open(QFile::encodeName(path).constData(), ZIP_RDONLY | ZIP_CHECKCONS, &error));
    // It starts like a zip, so an archive libzip cannot open is a damaged one.
    if (!zip) return PackageStatus::Damaged;

    const zip_int64_t count = zip_get_num_entries(zip.get(), 0);
    if (count < 0) return PackageStatus::Damaged;
    m_partCount = count;
    if (count > limits.maxParts) return PackageStatus::TooLarge;

    // The directory first: every part's name and size, and their sum against the limit, before a byte
    // is unpacked.
    std::vector<PackagePart> parts(static_cast<size_t>(count));
    std::vector<int64_t> sizes(static_cast<size_t>(count));
    QSet<QString> names;
    int64_t total = 0;
    for (zip_int64_t i = 0; i < count; ++i) {
        zip_stat_t st;
        zip_stat_init(&st);
        if (zip_stat_index(zip.get(), static_cast<zip_uint64_t>(i), 0, &st) != 0 || !(st.valid & ZIP_STAT_SIZE) ||
            !(st.valid & ZIP_STAT_NAME))
            return PackageStatus::Damaged;
        if (budget && !budget->charge(namePrice(st.name))) return PackageStatus::TooLarge;
        PackagePart &part = parts[static_cast<size_t>(i)];
        part.name = QString::fromUtf8(st.name);
        // Two entries of one name would make saving drop one of them.
        if (names.contains(part.name)) return PackageStatus::Damaged;
        names.insert(part.name);
        part.stored = (st.valid & ZIP_STAT_COMP_METHOD) && st.comp_method == ZIP_CM_STORE;
        // Halves of the largest size, so that the sum of two cannot overflow; either passes any limit.
        constexpr int64_t kMost = std::numeric_limits<int64_t>::max() / 2;
        sizes[static_cast<size_t>(i)] = static_cast<int64_t>(std::min(st.size, static_cast<zip_uint64_t>(kMost)));
        total = std::min(total + sizes[static_cast<size_t>(i)], kMost);
    }
    m_unpackedBytes = total;
    if (total > limits.maxTotalBytes) return PackageStatus::TooLarge;

    int64_t sinceStep = 0;  // unpacked since between was last called
    for (zip_int64_t i = 0; i < count; ++i) {
        PackagePart &part = parts[static_cast<size_t>(i)];
        const int64_t size = sizes[static_cast<size_t>(i)];
        if (budget) {
            budget->setStage(part.name + QStringLiteral(" を展開するところ"));
            if (!budget->charge(size)) return PackageStatus::TooLarge;
        }
        std::unique_ptr<zip_file_t, ZipFileCloser> file(zip_fopen_index(zip.get(), static_cast<zip_uint64_t>(i), 0));
        if (!file) return PackageStatus::Damaged;
        // Exactly the size the directory gives: a part that inflates to more or less is damaged.
        part.bytes = QByteArray(static_cast<qsizetype>(size), Qt::Uninitialized);
        for (int64_t got = 0; got < size;) {
            const int64_t want = between ? std::min(size - got, kUnpackStepBytes - sinceStep) : size - got;
            const zip_int64_t n = zip_fread(file.get(), part.bytes.data() + got, static_cast<zip_uint64_t>(want));
            if (n <= 0) return PackageStatus::Damaged;
            got += n;
            sinceStep += n;
            if (between && sinceStep >= kUnpackStepBytes) {
                sinceStep = 0;
                if (!between()) return PackageStatus::Stopped;
            }
        }
        char beyond;
        if (zip_fread(file.get(), &beyond, 1) != 0) return PackageStatus::Damaged;
    }
    m_parts = std::move(parts);
    return PackageStatus::Ok;
}

// The package as the bytes of a zip file, built in memory; empty when libzip fails.
QByteArray Package::zipBytes() const
{
    zip_error_t error;
    zip_error_init(&error);
    zip_source_t *buffer = zip_source_buffer_create(nullptr, 0, 0, &error);
    if (!buffer) return {};
    zip_t *zip = zip_open_from_source(buffer, ZIP_TRUNCATE, &error);
    if (!zip) {
        zip_source_free(buffer);
        return {};
    }
    zip_source_keep(buffer);  // its bytes are read after the archive is closed
    const auto cleanUp = qScopeGuard([buffer] { zip_source_free(buffer); });
    for (const PackagePart &part : m_parts) {
        const QByteArray name = part.name.toUtf8();
        zip_int64_t index;
        if (name.endsWith('/')) {
            index = zip_dir_add(zip, name.constData(), ZIP_FL_ENC_UTF_8);
        } else {
            // The parts live as long as this call; libzip reads them during zip_close.
            zip_source_t *source =
                zip_source_buffer(zip, part.bytes.constData(), static_cast<zip_uint64_t>(part.bytes.size()), 0);
            if (!source) {
                zip_discard(zip);
                return {};
            }
            index = zip_file_add(zip, name.constData(), source, ZIP_FL_ENC_UTF_8 | ZIP_FL_OVERWRITE);
            if (index < 0) {
                zip_source_free(source);
                zip_discard(zip);
                return {};
            }
            if (zip_set_file_compression(zip, static_cast<zip_uint64_t>(index),
                                         part.stored ? ZIP_CM_STORE : ZIP_CM_DEFLATE, 0) != 0) {
                zip_discard(zip);
                return {};
            }
        }
        if (index < 0) {
            zip_discard(zip);
            return {};
        }
    }
    if (zip_close(zip) != 0) {
        zip_discard(zip);
        return {};
    }
    QByteArray bytes;
    if (zip_source_open(buffer) != 0) return {};
    if (zip_source_seek(buffer, 0, SEEK_END) == 0) {
        const zip_int64_t size = zip_source_tell(buffer);
        if (size > 0 && zip_source_seek(buffer, 0, SEEK_SET) == 0) {
            bytes.resize(static_cast<qsizetype>(size));
            if (zip_source_read(buffer, bytes.data(), static_cast<zip_uint64_t>(size)) != size) bytes.clear();
        }
    }
    zip_source_close(buffer);
    return bytes;
}

PackageStatus Package::write(const QString &path, QString *reason) const
{
    const QByteArray bytes = zipBytes();
    std::optional<QString> failure;
    if (bytes.isEmpty())
        failure = QStringLiteral("文書を圧縮できませんでした。");
    else
        failure = host::saveWhole(path, bytes);
    if (!failure) return PackageStatus::Ok;
    if (reason) *reason = *failure;
    return PackageStatus::WriteFailed;
}

const PackagePart *Package::find(const QString &name) const
{
    for (const PackagePart &part : m_parts)
        if (part.name == name) return &part;
    return nullptr;
}

bool Package::replace(const QString &name, const QByteArray &bytes)
{
    for (PackagePart &part : m_parts) {
        if (part.name == name) {
            part.bytes = bytes;
            return true;
        }
    }
    return false;
}

}  // namespace wordlayer
