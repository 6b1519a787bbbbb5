#pragma once
// File-open and file-save dialogs behind a seam: a FileDialog returns the chosen path or nothing when
// the user cancelled. The program gives windows a QtFileDialog (qt_dialogs.h), tests a
// ScriptedFileDialog.

#include <QString>
#include <QStringList>

#include <deque>
#include <optional>
#include <vector>

namespace host {

struct FileRequest {
    enum class Kind { Open, Save };
    Kind kind = Kind::Open;
    QString title;  // empty: the toolkit's own caption
    // Pairs of a description and its patterns, each part followed by "|" but the last:
    // "QV5辞書ファイル(*.qv5)|*.qv5|すべて(*.*)|*.*". Several patterns of one pair are separated by ";".
    QString filter;
    QString folder;    // folder to open in; empty: the dialog's own choice
    QString fileName;  // name offered (Save) or preselected (Open)

    bool operator==(const FileRequest &) const = default;
};

class FileDialog {
public:
    virtual ~FileDialog() = default;
    virtual std::optional<QString> choose(const FileRequest &request) = 0;
};

// The filter in the toolkit's form: one "description (patterns)" per pair, separated by ";;". A
// pattern "*.*" becomes "*" (every file, also those without a dot).
QString toolkitFilter(const QString &pairs);

// The name a save dialog offers under one filter entry of the toolkit's form ("RTF (*.rtf)"), so that
// the name says what kind of file will be written: the suffix of name becomes that of the entry's
// first pattern when the pattern is "*.<suffix>" (a name without a suffix gets it; one that differs
// only in letter case keeps its own). Any other pattern ("*", "*.*", "a*.txt") or an empty name leaves
// name as it is.
QString nameUnderFilter(const QString &name, const QString &toolkitEntry);

// The index of the first of toolkitEntries (the toolkit's form, above) whose patterns take name,
// letter case aside, so that a save dialog shows a name under the filter it belongs to; -1 when none
// does or name is empty.
qsizetype filterTakingName(const QString &name, const QStringList &toolkitEntries);

class ScriptedFileDialog final : public FileDialog {
public:
    // Each answer is a path, or nullopt for a cancelled dialog; once used up, every dialog is cancelled.
    explicit ScriptedFileDialog(std::deque<std::optional<QString>> answers = {}) : answers(std::move(answers)) {}

    std::optional<QString> choose(const FileRequest &request) override;

    std::vector<FileRequest> requested;
    std::deque<std::optional<QString>> answers;
};

}  // namespace host
