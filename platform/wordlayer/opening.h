#pragma once
// An open for a window that shows the document: the file is read into a document of its own beside the
// one open, in steps with a call between them (a window's pump, and its stop asked), and the open
// document takes it only when all of it is read. A stop at any step leaves the open document as it was.
//
//   DocumentOpening opening(doc);
//   OpenStatus status = opening.convert(path, wait);         // a .doc through the converter
//   if (status == OpenStatus::Ok) status = opening.read(between);
//   if (status == OpenStatus::Ok) opening.finish();          // or a view's showOpened (documentview.h)
//
// Document::open is the same without steps. A failure is told by the target as an open's is
// (conversionFailure, sizeFailure); nothing else of the target changes before finish.

#include "platform/wordlayer/document.h"

#include <functional>
#include <memory>
#include <optional>

namespace wordlayer {

// Where a read is: the package unpacked, its main part parsed, the paragraphs of its story made.
enum class OpenStage { Unpacking, Parsing, Paragraphs };

class DocumentOpening {
public:
    // target must outlive the opening; the document read takes its converter and limits.
    explicit DocumentOpening(Document &target);
    ~DocumentOpening();
    DocumentOpening(const DocumentOpening &) = delete;
    DocumentOpening &operator=(const DocumentOpening &) = delete;

    // Takes path to open: a .doc is converted now (wait as Document::open's), a .docx is only checked
    // for being a file.
    OpenStatus convert(const QString &path, const ConversionWait &wait = {});
    // Reads the file taken by convert. between, when given, is called after each step of some
    // milliseconds (a megabyte unpacked, half a megabyte of XML parsed, a few hundred paragraphs made)
    // and answers whether to go on: Stopped when it answered false.
    OpenStatus read(const std::function<bool()> &between = {});
    // The step read is at, for between to look at.
    OpenStage stage() const { return m_stage; }

    // After a read that answered Ok: the document read, for a view to lay out before it shows it.
    const Document &document() const { return *m_read; }
    // The target takes the document read in place of its own, as an open does (its ranges stay valid
    // objects, clamped into the new document; documentReset, selectionChanged and, when it was
    // modified, modifiedChanged are emitted). Nothing after a read that did not answer Ok.
    void finish();

private:
    Document &m_target;
    std::unique_ptr<Document> m_read;
    QString m_path;      // the file the user chose
    QString m_docxPath;  // what is read: the file itself, or its converted copy
    std::optional<ConversionFolder> m_scratch;
    OpenStage m_stage = OpenStage::Unpacking;
};

}  // namespace wordlayer
