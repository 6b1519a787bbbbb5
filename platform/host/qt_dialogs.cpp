#include "platform/host/qt_dialogs.h"

#include <QApplication>
#include <QFileDialog>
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
    QMessageBox box(toolkitIcon(message.icon), title, message.text, toolkitButtons(message.buttons),
                    ownerOr(parent_));
    // Esc and the close box give the same answer as the scripted prompter assumes.
    const QMessageBox::StandardButton escape = toolkitButton(escapeAnswer(message.buttons));
    box.setEscapeButton(escape);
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
    QString start = request.folder;
    if (!request.fileName.isEmpty())
        start = start.isEmpty() ? request.fileName : QDir(start).filePath(request.fileName);
    const QString filter = toolkitFilter(request.filter);
    QString chosen = request.kind == FileRequest::Kind::Save
                         ? QFileDialog::getSaveFileName(ownerOr(parent_), request.title, start, filter)
                         : QFileDialog::getOpenFileName(ownerOr(parent_), request.title, start, filter);
    if (chosen.isEmpty())
        return std::nullopt;
    return chosen;
}

}  // namespace host
