#pragma once
// What a document window shows while it loads a document: a busy cursor, and a line over its status
// labels. The window is drawn anew as the load begins, so that the picture of the file dialog that
// chose the document does not stay on the screen while it loads.

#include <QPointer>

class DocumentWindow;
class QLabel;

class DocumentLoading {
public:
    explicit DocumentLoading(DocumentWindow &window);
    ~DocumentLoading();
    DocumentLoading(const DocumentLoading &) = delete;
    DocumentLoading &operator=(const DocumentLoading &) = delete;

    // The line the status bar shows during a load.
    static QString statusText();

private:
    QPointer<QLabel> line_;
};
