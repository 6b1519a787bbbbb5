#pragma once
// Conversion between the old binary .doc format and .docx, which the layer reads and writes. The
// office suite, when installed, converts; tests put a converter of their own in its place.

#include <QString>

#include <functional>
#include <memory>

namespace wordlayer {

// Called about every 50 ms while a conversion runs, with the milliseconds it has run, so that the
// caller's windows stay alive and can show how long it takes; answers false when the user stopped it.
// A conversion has no time limit: the office suite takes minutes over a large document, and only the
// user knows how long to wait.
using ConversionWait = std::function<bool(qint64 ranMs)>;

// Milliseconds from a fixed point, never going back.
using ConversionClock = std::function<qint64()>;

// What a conversion gave: the converted file, or why there is none.
struct Conversion {
    QString path;     // the converted file; empty when the conversion failed or was stopped
    QString failure;  // why it failed, for the user: how the converter ended and its own last words;
                      // empty when it was stopped or gave a file
};

class DocConverter {
public:
    virtual ~DocConverter() = default;
    // False when no converter program is installed: .doc files are then refused.
    virtual bool available() const = 0;
    // Converts source into a file of the format named by toExtension ("docx" or "doc") inside
    // outputFolder. A wait that answers false ends the conversion at once, without a file.
    virtual Conversion convert(const QString &source, const QString &toExtension, const QString &outputFolder,
                               const ConversionWait &wait) = 0;
};

// The office suite's headless converter: "soffice --headless --convert-to <ext> --outdir <folder>
// <file>", started with an argument list (never a shell) under the guard program terma_convert_guard
// (found beside the running program), in a process group of its own, with a profile folder and a
// temporary folder (TMPDIR) of its own in a marked conversion folder. A stop and the end of a
// conversion both end the whole group, the converter proper that the
// launcher started included, before those folders are removed and convert returns: nothing of it goes
// on writing into the caller's output folder, and nothing of it is left in the temporary folder. When
// this program dies instead, killed or crashed, the guard ends the converter within seconds and
// removes this program's conversion folders.
class SofficeConverter : public DocConverter {
public:
    // program: the full path of soffice, looked up in PATH when empty; clock: what the wait is told
    // the conversion's time by (a steady clock when empty).
    explicit SofficeConverter(QString program = {}, ConversionClock clock = {});
    bool available() const override;
    Conversion convert(const QString &source, const QString &toExtension, const QString &outputFolder,
                       const ConversionWait &wait) override;

private:
    QString m_program;  // full path of soffice, empty when none is installed
    ConversionClock m_clock;
};

// A marked folder of this process in the temporary folder (conversion_folder.h), for one conversion:
// removed with everything in it when it goes, and at the program's next start when the program was
// killed first.
class ConversionFolder {
public:
    ConversionFolder();
    ~ConversionFolder();
    ConversionFolder(const ConversionFolder &) = delete;
    ConversionFolder &operator=(const ConversionFolder &) = delete;

    bool isValid() const { return !m_path.isEmpty(); }
    QString path() const { return m_path; }
    QString filePath(const QString &name) const { return m_path + u'/' + name; }
    // Why it could not be made, for the user; empty when it was.
    QString failure() const { return m_failure; }

private:
    QString m_path;
    QString m_failure;
};

std::shared_ptr<DocConverter> defaultConverter();

}  // namespace wordlayer
