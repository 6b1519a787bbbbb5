/*
 * Names the split workflow's files in the work folder and reads and writes them: per part k an
 * input d<k>.rtf, an output t<k>.rtf and the two lists s<k>.sp1 and s<k>.sp2, beside Work.rtf and
 * Merge.rtf. A part's text is its output once written, else its input. Split_PromoteOutputs turns
 * one run's outputs into the next run's inputs. The list functions hand the grids to the grid
 * list-file routines with each list's kind. The optional between callback runs between written
 * pieces, so a caller can take input while a long file is written.
 */
#include "main/textwin/splitFiles.h"

#include "main/textwin/partFiles.h"
#include "platform/grid/gridfiles.h"
#include "platform/host/save_file.h"
#include "platform/richtext/richtextbox.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <filesystem>

using namespace Qt::StringLiterals;

namespace {

QString inFolder(const QString &folder, const QString &name) { return QDir(folder).filePath(name); }

// Joins prefix, number and extension: prefix 's', k 3 and ".sp1" give s3.sp1 inside folder.
QString numbered(const QString &folder, char16_t prefix, int k, const char16_t *extension)
{
    return inFolder(folder, QString(QChar(prefix)) + QString::number(k) + QString::fromUtf16(extension));
}

}  // namespace

QString Split_WorkFile(const QString &folder) { return inFolder(folder, u"Work.rtf"_s); }
QString Split_MergeFile(const QString &folder) { return inFolder(folder, u"Merge.rtf"_s); }
QString Split_InputFile(const QString &folder, int k) { return numbered(folder, u'd', k, u".rtf"); }
QString Split_OutputFile(const QString &folder, int k) { return numbered(folder, u't', k, u".rtf"); }
QString Split_HitsFile(const QString &folder, int k) { return numbered(folder, u's', k, u".sp1"); }
QString Split_TermsFile(const QString &folder, int k) { return numbered(folder, u's', k, u".sp2"); }

QString Split_PartText(const QString &folder, int k)
{
    const QString output = Split_OutputFile(folder, k);
    return QFileInfo(output).isFile() ? output : Split_InputFile(folder, k);
}

bool Split_MakeFolder(const QString &folder) { return QDir().mkpath(folder); }

int Split_CountInputs(const QString &folder)
{
    const QDir dir(folder);
    // A missing folder counts 0 parts; hidden and system files matching d*.rtf count too.
    if (!dir.exists()) return 0;
    return static_cast<int>(dir.entryList({u"d*.rtf"_s}, QDir::Files | QDir::Hidden | QDir::System).size());
}

bool Split_WriteRtf(const QString &path, const richtext::RichTextBox &box, const std::function<void()> &between)
{
    // The work folder is the program's own: a link in a part's place is replaced, not written through.
    host::WholeFileWriter file(host::fileSystemPath(path), host::Links::Replace);
    // turn runs the caller's between, when there is one, and always returns true, so it never ends
    // the write by itself; it is passed both after each piece and as writeTextRTF's second
    // callback.
    const auto turn = [&between] {
        if (between) between();
        return true;
    };
    const bool whole = box.writeTextRTF(
        [&](QByteArrayView piece) {
            return file.write(std::string_view(piece.data(), std::size_t(piece.size()))) && turn();
        },
        turn);
    // The file is committed only after the whole text and a closing CRLF were written, and
    // commit() must return 0 for success.
    return whole && file.write("\r\n") && file.commit() == 0;
}

bool Split_PromoteOutputs(const QString &folder)
{
    const QDir dir(folder);
    // Without a folder there are no outputs, so nothing needs renaming.
    if (!dir.exists()) return true;
    static const QRegularExpression output(u"^t([1-9][0-9]*)\\.rtf$"_s);
    bool renamedAll = true;
    // The regex keeps only real part numbers: t12.rtf becomes d12.rtf, while t0.rtf or tx.rtf stay
    // where they are.
    for (const QString &name : dir.entryList({u"t*.rtf"_s}, QDir::Files)) {
        const QRegularExpressionMatch match = output.match(name);
        if (!match.hasMatch()) continue;  // not a part's output (t*.rtf of another kind is no part of a later run)
        bool ok = false;
        const int k = match.captured(1).toInt(&ok);
        if (!ok) continue;
        // rename(2) replaces d<k>.rtf in one step: there is no moment without an input for part k.
        std::error_code error;
        std::filesystem::rename(QFile::encodeName(dir.filePath(name)).toStdString(),
                                QFile::encodeName(Split_InputFile(folder, k)).toStdString(), error);
        // A failed rename does not stop the loop: the other outputs are still promoted, but the
        // result is false.
        renamedAll = !error && renamedAll;
    }
    return renamedAll;
}

bool Split_SaveHits(const grid::GridModel &vaSpread1, const QString &folder, int k,
                    const std::function<void()> &between)
{
    return static_cast<bool>(grid::saveListFile(vaSpread1, Split_HitsFile(folder, k), Rich_HitListKind(), between));
}

bool Split_SaveTerms(const grid::GridModel &vaSpread2, const QString &folder, int k,
                     const std::function<void()> &between)
{
    return static_cast<bool>(grid::saveListFile(vaSpread2, Split_TermsFile(folder, k), Rich_TermListKind(), between));
}

bool Split_LoadHits(grid::GridModel &vaSpread1, const QString &folder, int k)
{
    return static_cast<bool>(grid::loadListFile(vaSpread1, Split_HitsFile(folder, k), Rich_HitListKind()));
}

bool Split_LoadTerms(grid::GridModel &vaSpread2, const QString &folder, int k)
{
    return static_cast<bool>(grid::loadListFile(vaSpread2, Split_TermsFile(folder, k), Rich_TermListKind()));
}
