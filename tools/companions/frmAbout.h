#pragma once
// AboutQV5: the suite's About box, "Terma-QV5について". One window that says what the product is, its
// name and version, the notice of rights, the patent lines, the product mark and the notice on the
// storage engine. It has no command of its own; closing it ends the program, which ends the wait of
// the program that started it (Api_RunAbout). Only one copy runs at a time: a copy started while
// another runs ends at once without a window, so its caller goes on at once. No argument, file or
// setting is read.

#include <QString>
#include <QWidget>

class QApplication;
class QLabel;

// The version label: "Version", the release number (a digit, a full stop, six digits) and the
// edition tag.
inline constexpr char16_t kAboutVersion[] = u"Version 1.000000 KD4";

class frmAbout final : public QWidget {
    Q_OBJECT
public:
    explicit frmAbout(QWidget *parent = nullptr);

    // Label1(0) to Label1(10); there is no Label1(9).
    QLabel *Label1[11] = {};
    QLabel *Image1[2] = {};

protected:
    void showEvent(QShowEvent *event) override;

private:
    void Form_Load();
};

// The program: takes the single-instance lock before any window is made, then shows frmAbout until
// the user closes it. Returns the exit code: 0, also when another copy runs and this one ends at once.
int runAboutQV5(QApplication &app);
