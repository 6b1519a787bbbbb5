#pragma once
// The box the Word window shows while the office suite converts a .doc (tens of seconds, minutes for a
// large document): the window goes on repainting, the box shows how long the conversion has run, and
// 中止 ends the conversion, the document shown staying as it was. Nothing else ends it. Closing the
// window meanwhile ends the conversion as 中止 does, and the window closes once the box is gone.
//
//   ConversionBox box(window);
//   status = document.open(path, box.wait());

#include "platform/wordlayer/converter.h"

#include <QObject>
#include <QPointer>

class QProgressDialog;
class QWidget;

class ConversionBox final : public QObject {
public:
    explicit ConversionBox(QWidget &window);
    ~ConversionBox();
    ConversionBox(const ConversionBox &) = delete;
    ConversionBox &operator=(const ConversionBox &) = delete;

    // The wait for the converter: shows the box at its first call, shows the conversion's time in
    // whole seconds, lets the application process its events, and answers false once 中止 was pressed.
    // It refers to this box and must not outlive it.
    wordlayer::ConversionWait wait();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool keepWaiting(qint64 ranMs);

    QWidget &window_;
    QPointer<QProgressDialog> box_;
    qint64 shownSeconds_ = -1;
    bool closeRequested_ = false;  // the window was closed while the converter worked
};
