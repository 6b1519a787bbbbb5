#pragma once
// frmMode, the start window of TermaQV5: the choice of the document kind, and the program's start-up
// and shut-down. Its loading reads the configuration values the whole run shares and has the engine
// build its particle list; ｽﾀｰﾄ opens the text window for "表がない(txt/rtf)" or the Word window for
// "表がある(doc)" (on the blank 新規文書.docx of the install folder) and hides itself until that window
// closes; 閉じる (and Esc) ends the program at once; closing the window itself releases what the
// start-up built, closes the document windows and ends the program.

#include <QDialog>
#include <QPointer>

#include <functional>

class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;
class frmRichMode;
class frmWordMode;
struct MainServices;

class frmMode final : public QDialog {
    Q_OBJECT
public:
    // services must outlive the window. programFolder: the install folder (the program's own folder).
    // Loading runs the start-up steps at once; the caller shows the window.
    frmMode(MainServices &services, const QString &programFolder, QWidget *parent = nullptr);
    ~frmMode() override;

    QLabel *Image1 = nullptr;
    QPushButton *cmdAbout = nullptr;
    QGroupBox *Frame1 = nullptr;
    QRadioButton *Option1[2] = {};
    QPushButton *cmdJob[3] = {};  // ｽﾀｰﾄ, 閉じる, ﾍﾙﾌﾟ

    // The text window and the Word window while one is open.
    frmRichMode *richMode() const;
    frmWordMode *wordMode() const;

    void cmdJob_Click(int index);
    void cmdAbout_Click();

    // How 閉じる ends the program; the program's own quits the event loop at once.
    std::function<void()> endProgram;

protected:
    void closeEvent(QCloseEvent *event) override;
    void reject() override;  // Esc

private:
    void Form_Load(const QString &programFolder);
    void openTextWindow();
    void openWordWindow();

    MainServices &services_;
    QPointer<frmRichMode> richMode_;
    QPointer<frmWordMode> wordMode_;
};
