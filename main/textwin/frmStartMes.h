#pragma once
// frmStartMes, "処理開始": the confirmation of a first split run. It tells how many parts the document
// was cut into and waits for OK or Cancel; closing it with its close box counts as OK, and so does no
// answer within the wait, after which the run goes on by itself. It is a window of its own, not a
// child of the text window, whose run lock holds back the text window's input meanwhile; it opens
// centred over the text window.

#include <QWidget>

#include <cstdint>

class QEventLoop;
class QLabel;
class QPushButton;

class frmStartMes final : public QWidget {
    Q_OBJECT
public:
    // How long the confirmation waits for an answer before the run goes on as after OK.
    static constexpr int kWaitMs = 30000;

    // over: the document window (nullptr: the screen).
    explicit frmStartMes(const QWidget *over = nullptr);
    ~frmStartMes() override;

    QLabel *lblMes = nullptr;
    QPushButton *cmdDo[2] = {};  // 0 "OK", 1 "Cancel"

    // StartNone until answered, then StartCancel or StartOk.
    int16_t gintStartAnswer() const { return answer_; }
    // Index 0 (OK) answers StartOk, index 1 (Cancel) StartCancel; the window stays open.
    void cmdDo_Click(int index);

    // Shows "<parts>個に分割しました。処理を開始します。" and waits, letting the program process its
    // messages, for an answer, the close box or the end of the wait; then hides. Returns StartCancel
    // for Cancel, else StartOk.
    int16_t confirm(int32_t parts, int waitMs = kWaitMs);

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    int16_t answer_ = 0;
    QEventLoop *loop_ = nullptr;
};
