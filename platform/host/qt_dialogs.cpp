#include "platform/host/qt_dialogs.h"

#include <QApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>

namespace host {

namespace {

QWidget *ownerOr(QWidget *parent) { return parent ? parent : QApplication::activeWindow(); }

QMessageBox::Icon toolkitIcon(Icon icon)
{
    switch (icon) {
    case Icon::Information: return QMessageBox::Information;
    case Icon::Warning: return QMessageBox::Warning;
    case Icon::Error: return QMessageBox::Critical;
    case Icon::Question: return QMessageBox::Question;
    case Icon::None: break;
    }
    return QMessageBox::NoIcon;
}

QMessageBox::StandardButtons toolkitButtons(Buttons buttons)
{
    switch (buttons) {
    case Buttons::OkCancel: return QMessageBox::Ok | QMessageBox::Cancel;
    case Buttons::YesNo: return QMessageBox::Yes | QMessageBox::No;
    case Buttons::YesNoCancel: return QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
    case Buttons::RetryCancel: return QMessageBox::Retry | QMessageBox::Cancel;
    case Buttons::AbortRetryIgnore: return QMessageBox::Abort | QMessageBox::Retry | QMessageBox::Ignore;
    case Buttons::Ok: break;
    }
    return QMessageBox::Ok;
}

QMessageBox::StandardButton toolkitButton(Answer answer)
{
    switch (answer) {
    case Answer::Cancel: return QMessageBox::Cancel;
    case Answer::Yes: return QMessageBox::Yes;
    case Answer::No: return QMessageBox::No;
    case Answer::Retry: return QMessageBox::Retry;
    case Answer::Abort: return QMessageBox::Abort;
    case Answer::Ignore: return QMessageBox::Ignore;
    case Answer::Ok: break;
    }
    return QMessageBox::Ok;
}

}  // namespace

Answer QtPrompter::ask(const Message &message)
{
    const QString title = message.title.isEmpty() ? QApplication::applicationDisplayName() : message.title;
    QMessageBox box(toolkitIcon(message.icon), title, message.text, toolkitButtons(message.buttons), ownerOr(parent_));
    // Esc and the close box give the same answer as the scripted prompter assumes.
    const QMessageBox::StandardButton escape = toolkitButton(escapeAnswer(message.buttons));
    box.setEscapeButton(escape);
    if (!message.detail.isEmpty()) box.setInformativeText(message.detail);
    // The first button is the default: the questions of the suite are worded for that.
    switch (message.buttons) {
    case Buttons::YesNo:
    case Buttons::YesNoCancel: box.setDefaultButton(QMessageBox::Yes); break;
    case Buttons::RetryCancel: box.setDefaultButton(QMessageBox::Retry); break;
    case Buttons::AbortRetryIgnore: box.setDefaultButton(QMessageBox::Abort); break;
    case Buttons::Ok:
    case Buttons::OkCancel: box.setDefaultButton(QMessageBox::Ok); break;
    }
    switch (box.exec()) {
    case QMessageBox::Ok: return Answer::Ok;
    case QMessageBox::Cancel: return Answer::Cancel;
    case QMessageBox::Yes: return Answer::Yes;
    case QMessageBox::No: return Answer::No;
    case QMessageBox::Retry: return Answer::Retry;
    case QMessageBox::Abort: return Answer::Abort;
    case QMessageBox::Ignore: return Answer::Ignore;
    default: return escapeAnswer(message.buttons);
    }
}

std::optional<QString> QtFileDialog::choose(const FileRequest &request)
{
    const bool save = request.kind == FileRequest::Kind::Save;
    QFileDialog dialog(ownerOr(parent_), request.title, request.folder);
    dialog.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dialog.setFileMode(save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    // The descriptions are the suite's own texts and name their patterns where they want to; shown with
    // the toolkit's details they read twice ("RTF(*.rtf) (*.rtf)").
    dialog.setOption(QFileDialog::HideNameFilterDetails);
    const QStringList filters = toolkitFilter(request.filter).split(u";;"_qs, Qt::SkipEmptyParts);
    if (!filters.isEmpty()) dialog.setNameFilters(filters);
    if (save) {
        // The name is offered as it is, under the filter it belongs to: a name made to follow the first
        // filter would be another file, perhaps another document, that Enter overwrites. The filter is
        // chosen before the name is put in, since choosing one renames what the name field holds.
        const qsizetype taking = filterTakingName(request.fileName, filters);
        if (taking >= 0) dialog.selectNameFilter(filters[taking]);
        if (!request.fileName.isEmpty()) dialog.selectFile(request.fileName);
        // A filter the user picks afterwards gives the name its suffix, as the toolkit does for a name
        // that has one, so that the name says what will be written.
        QObject::connect(&dialog, &QFileDialog::filterSelected, &dialog, [&dialog](const QString &filter) {
            const QString typed = dialog.selectedFiles().value(0);
            if (typed.isEmpty() || QFileInfo(typed).isDir()) return;
            const QString name = QFileInfo(typed).fileName();
            const QString wanted = nameUnderFilter(name, filter);
            if (wanted != name) dialog.selectFile(wanted);
        });
    } else if (!request.fileName.isEmpty()) {
        dialog.selectFile(request.fileName);
    }
    if (dialog.exec() != QDialog::Accepted) return std::nullopt;
    const QString chosen = dialog.selectedFiles().value(0);
    if (chosen.isEmpty()) return std::nullopt;
    return chosen;
}

}  // namespace host
