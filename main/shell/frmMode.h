#pragma once
// frmMode, the start window of TermaQV5: the choice of the document kind, and the program's start-up
// and shut-down. Its loading reads the configuration values the whole run shares and has the engine
// build its particle list; ｽﾀｰﾄ opens the text window for "表がない(txt/rtf)" and hides itself until that
// window closes; 閉じる (and Esc) ends the program at once; closing the window itself releases what the
// start-up built, closes the document window and ends the program.
//
// Documents with tables (表がある(doc)) are worked on in a window this version does not have yet: ｽﾀｰﾄ
// then says so and changes nothing.

#include <QDialog>
#include <QPointer>

#include <functional>

class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;
class frmRichMode;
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

    // The text window while one is open.
    frmRichMode *richMode() const;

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

    MainServices &services_;
    QPointer<frmRichMode> richMode_;
};
