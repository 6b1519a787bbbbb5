// A Word document as the Word window opens it: opened, every paragraph walked (its view, text, plain
// text, fonts and a copy of it), the whole as plain text, and saved. An input that starts like a zip archive is the .docx file itself;
// any other input is the main document part (word/document.xml) of a small package the target packs
// around it, since a byte changed inside a compressed or checksummed part would only ever be refused.
#include "fuzz/fuzz_folder.h"
#include "platform/wordlayer/document.h"

#include <QString>

#include <zip.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string_view>

namespace {

constexpr std::string_view kContentTypes =
    R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>)"
    R"(<Types xmlns="http://schemas.openxmlformats.org/package/2006/content-types">)"
    R"(<Default Extension="rels" ContentType="application/vnd.openxmlformats-package.relationships+xml"/>)"
    R"(<Default Extension="xml" ContentType="application/xml"/>)"
    R"(<Override PartName="/word/document.xml" ContentType="application/vnd.openxmlformats-officedocument.wordprocessingml.document.main+xml"/>)"
    R"(<Override PartName="/word/styles.xml" ContentType="application/vnd.openxmlformats-officedocument.wordprocessingml.styles+xml"/>)"
    R"(</Types>)";

// The package relationship names word/document.xml as the main document, the part the input
// replaces.
constexpr std::string_view kPackageRels =
    R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>)"
    R"(<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">)"
    R"(<Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument" Target="word/document.xml"/>)"
    R"(</Relationships>)";

// Links styles.xml to the main document so that style references in the input have a style part to
// resolve against.
constexpr std::string_view kDocumentRels =
    R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>)"
    R"(<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">)"
    R"(<Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/styles" Target="styles.xml"/>)"
    R"(</Relationships>)";

// The default run size w:sz is in half-points. The Emph character style turns on italic and a wavy
// underline for runs that use it.
constexpr std::string_view kStyles =
    R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>)"
    R"(<w:styles xmlns:w="http://schemas.openxmlformats.org/wordprocessingml/2006/main">)"
    R"(<w:docDefaults><w:rPrDefault><w:rPr><w:sz w:val="21"/></w:rPr></w:rPrDefault></w:docDefaults>)"
    R"(<w:style w:type="paragraph" w:default="1" w:styleId="Normal"><w:name w:val="Normal"/></w:style>)"
    R"(<w:style w:type="character" w:styleId="Emph"><w:name w:val="Emph"/><w:rPr><w:i/><w:u w:val="wave"/></w:rPr></w:style>)"
    R"(</w:styles>)";

// zip_source_buffer is passed 0 for freep, so libzip never frees the bytes. If zip_file_add fails,
// the source is still ours to free; once added, the archive owns it.
bool addPart(zip_t *zip, const char *name, std::string_view bytes)
{
    zip_source_t *source = zip_source_buffer(zip, bytes.data(), bytes.size(), 0);
    if (source == nullptr) return false;
    const zip_int64_t index = zip_file_add(zip, name, source, ZIP_FL_ENC_UTF_8);
    if (index < 0) {
        zip_source_free(source);
        return false;
    }
    // ZIP_CM_STORE keeps the part uncompressed.
    return zip_set_file_compression(zip, static_cast<zip_uint64_t>(index), ZIP_CM_STORE, 0) == 0;
}

// The buffers must live until zip_close, which reads them.
bool writePackage(const std::filesystem::path &file, std::string_view documentXml)
{
    int error = 0;
    // ZIP_TRUNCATE replaces the package left by the previous input in the same folder.
    zip_t *zip = zip_open(file.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    if (zip == nullptr) return false;
    // The && chain stops at the first part that cannot be added.
    const bool added = addPart(zip, "[Content_Types].xml", kContentTypes) &&
                       addPart(zip, "_rels/.rels", kPackageRels) &&
                       addPart(zip, "word/_rels/document.xml.rels", kDocumentRels) &&
                       addPart(zip, "word/styles.xml", kStyles) && addPart(zip, "word/document.xml", documentXml);
    if (!added) {
        // zip_discard frees the archive without writing anything.
        zip_discard(zip);
        return false;
    }
    // zip_close is where the parts are actually written, so its result decides success.
    return zip_close(zip) == 0;
}

void walkParagraphs(wordlayer::Document &doc)
{
    // paragraphView counts from 0, while Paragraphs::item below counts from 1.
    for (int i = 0; i < doc.paragraphCount(); ++i) doc.paragraphView(i);
    doc.range().plainText();
    const wordlayer::Paragraphs paragraphs = doc.range().paragraphs();
    for (int n = 1; n <= paragraphs.count(); ++n) {
        wordlayer::Range paragraph = paragraphs.item(n);
        paragraph.text();
        paragraph.plainText();
        const wordlayer::Font font = paragraph.font();
        // The results are discarded; the calls are made only to run the font reading on each
        // paragraph.
        font.bold();
        font.italic();
        font.underline();
        paragraph.copy();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, std::size_t size)
{
    const auto &folder = fuzz::workFolder();
    const std::string_view input(reinterpret_cast<const char *>(data), size);
    const auto file = folder / "input.docx";
    // Input starting with "PK", the zip signature, is written as the whole .docx; anything else is
    // wrapped as document.xml.
    const bool written = input.starts_with("PK") ? fuzz::writeFile(file, input) : writePackage(file, input);
    if (!written) return 0;

    wordlayer::Document doc;
    // A document that does not open is neither walked nor saved.
    if (doc.open(QString::fromStdString(file.string())) != wordlayer::OpenStatus::Ok) return 0;
    walkParagraphs(doc);
    // The save result is ignored; the save is made only so the writer handles what the reader
    // accepted.
    doc.saveAs(QString::fromStdString((folder / "saved.docx").string()));
    return 0;
}
