#pragma once
// frmDicMent: the record editor "QV5辞書メンテナンス". The entry list names the mode (追加, 更新 or 削除)
// and the dictionary; the editor finds the list's record by entry number and ordinal, shows its fields
// with the codes as labels, and on OK makes the one write of its mode and closes. OK stays disabled
// unless the record found is the one the list row shows, so nothing is written over a record that has
// changed since the list was read; at OK the record is read once more, just before the write, and a
// record another program changed meanwhile is not written over either. The dictionary stays open
// from the record load until the write, which is committed by closing it: a write or close that
// fails (a full disk) is shown with its status, and the editor stays open with the values typed, for
// OK to try again or ｷｬﾝｾﾙ.

#include "tools/dictadmin/adminServices.h"
#include "tools/dictadmin/mdlDef.h"

#include "common/mdlBtr.h"
#include "platform/grid/gridmodel.h"

#include <QDialog>
#include <QString>
#include <QTimer>

#include <array>

class QComboBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;

class frmDicMent final : public QDialog {
    Q_OBJECT
public:
    frmDicMent(AdminServices &services, AdminShared &shared, grid::GridModel &listGrid, QWidget *parent = nullptr);
    ~frmDicMent() override;

    // The mode word, shown as the OK button's caption. While adding, the boxes of the reading, the
    // figures, the field and the explanation are read-only and greyed: an added record takes none of
    // them.
    void setMode(const QString &mode);
    void setDicPath(const QString &path);
    // The timer's event: opens the dictionary and reads the list row's record.
    void loadRecord();
    // OK: the write of the mode, then the editor closes.
    void action();
    // Enables the combos of the language index and disables the others.
    void EnableLangCombos(int index);

    QLineEdit *txtNo = nullptr;
    QLineEdit *txtMidashi = nullptr;
    std::array<QRadioButton *, 2> optJE{};
    std::array<QComboBox *, 2> cmbTyp{};
    std::array<QComboBox *, 2> cmbHinshi{};
    QComboBox *cmbHideFlg = nullptr;
    QComboBox *cmbTagMidashiFlg = nullptr;
    QLineEdit *txtTagMidashi = nullptr;
    QLineEdit *txtYomi = nullptr;
    QLineEdit *txtImgage = nullptr;
    QLineEdit *txtBunya = nullptr;
    QPlainTextEdit *txtComment = nullptr;
    QPushButton *cmdAction = nullptr;
    QPushButton *cmdCancel = nullptr;
    QTimer Timer1;

    // The status of the last dictionary call.
    int16_t status() const { return status_; }

private:
    // The code of a combo's label; an empty label (a code without one) is the record's own code.
    QString codeOf(QComboBox *combo, CodeTable *table, const QString &ownCode) const;
    // Shows the label of a code; a code without a label shows as an empty choice.
    void showLabel(QComboBox *combo, CodeTable *table, const QString &code);
    void takeCodeFields(DicFields &fields) const;
    bool sameAsListRow() const;
    // Reads the list row's record again into fields (the position then stands on it); its status.
    int16_t findListRecord(DicFields &fields);
    // Opens the dictionary again and tells whether the list row's record is still the one shown, so
    // that the write lands on it; the position then stands on that record.
    bool stillTheShownRecord();
    void showStatus(int16_t status);

    AdminServices &services_;
    AdminShared &shared_;
    grid::GridModel &list_;
    QString dicPath_;
    PosBlock pos_;
    bool open_ = false;
    bool found_ = false;
    DicFields fields_;
    int16_t status_ = 0;
};
