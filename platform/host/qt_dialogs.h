#pragma once
// The Qt Widgets forms of the message-box and file-dialog seams (library host_widgets). A parent of
// nullptr centres the box over the program's active window.

#include "platform/host/file_dialog.h"
#include "platform/host/prompter.h"

class QWidget;

namespace host {

class QtPrompter final : public Prompter {
public:
    explicit QtPrompter(QWidget *parent = nullptr) : parent_(parent) {}
    Answer ask(const Message &message) override;

private:
    QWidget *parent_;
};

class QtFileDialog final : public FileDialog {
public:
    explicit QtFileDialog(QWidget *parent = nullptr) : parent_(parent) {}
    std::optional<QString> choose(const FileRequest &request) override;

private:
    QWidget *parent_;
};

}  // namespace host
