/*
 * Implements the record editor around a single dictionary position. The constructor builds the
 * form with OK disabled and starts a 1 ms timer, so loadRecord runs only once the dialog's event
 * loop has started, after the entry list has called setMode and setDicPath. loadRecord opens pos_,
 * finds the list row's record into fields_ and sets found_. action then reopens and checks that
 * record through stillTheShownRecord, writes, and closes pos_ before accept. open_ records whether
 * pos_ still needs closing, and status_ keeps the last call's result for status().
 */
#include "tools/dictadmin/frmDicMent.h"

#include "common/mdlMsg.h"
#include "common/mdlSpr.h"
#include "platform/cp932/cp932.h"
#include "platform/host/prompter.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>

namespace {

// The mode words are compared with the OK caption, which setMode copies from the entry list's
// button caption; any other text leaves OK disabled and action idle.
const QString kAdd = QStringLiteral("追加");
const QString kUpdate = QStringLiteral("更新");
const QString kDelete = QStringLiteral("削除");
const QString kChangedElsewhere =
    QStringLiteral("この見出し語は他のプログラムで変更されました。一覧を読み直してから操作して下さい。");

// A missing table leaves the combo empty with no current item; otherwise the first label is
// selected.
void fillCombo(QComboBox *combo, CodeTable *table)
{
    if (table) combo->addItems(table->labels());
    combo->setCurrentIndex(combo->count() > 0 ? 0 : -1);
}

QLineEdit *lineEdit(int maxLength)
{
    auto *edit = new QLineEdit;
    edit->setMaxLength(maxLength);
    return edit;
}

}  // namespace

frmDicMent::frmDicMent(AdminServices &services, AdminShared &shared, grid::GridModel &listGrid, QWidget *parent)
    : QDialog(parent), services_(services), shared_(shared), list_(listGrid)
{
    setWindowTitle(u"QV5辞書メンテナンス"_qs);
    txtNo = new QLineEdit;
    txtNo->setReadOnly(true);
    txtMidashi = lineEdit(200);
    optJE[0] = new QRadioButton(u"日本語"_qs);
    optJE[1] = new QRadioButton(u"英語"_qs);
    optJE[0]->setChecked(true);
    auto *group = new QButtonGroup(this);
    // Button ids 0 and 1 are the language indices that EnableLangCombos and the per-language combo
    // pairs use.
    for (int i = 0; i < 2; ++i) {
        group->addButton(optJE[i], i);
        cmbTyp[i] = new QComboBox;
        cmbHinshi[i] = new QComboBox;
    }
    connect(group, &QButtonGroup::idClicked, this, &frmDicMent::EnableLangCombos);
    cmbHideFlg = new QComboBox;
    cmbTagMidashiFlg = new QComboBox;
    txtTagMidashi = lineEdit(200);
    txtYomi = lineEdit(200);
    txtImgage = lineEdit(255);
    txtBunya = lineEdit(50);
    txtComment = new QPlainTextEdit;
    txtComment->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    connect(txtComment, &QPlainTextEdit::textChanged, this, [this] {
        // The explanation field holds at most 3000 characters.
        const QString text = txtComment->toPlainText();
        if (text.size() > 3000) txtComment->setPlainText(text.left(3000));
    });
    cmdAction = new QPushButton(u"OK"_qs);
    cmdCancel = new QPushButton(u"ｷｬﾝｾﾙ"_qs);
    // OK stays disabled until loadRecord has found the record and matched it with the list row.
    cmdAction->setEnabled(false);
    connect(cmdAction, &QPushButton::clicked, this, &frmDicMent::action);
    connect(cmdCancel, &QPushButton::clicked, this, &QDialog::reject);

    auto *layout = new QGridLayout(this);
    int row = 0;
    auto addRow = [&](const QString &label, QWidget *left, QWidget *right = nullptr) {
        layout->addWidget(new QLabel(label), row, 0);
        if (right) {
            layout->addWidget(left, row, 1);
            layout->addWidget(right, row, 2);
        } else {
            // A row with a single widget spans both value columns.
            layout->addWidget(left, row, 1, 1, 2);
        }
        ++row;
    };
    addRow(u"標準表記番号："_qs, txtNo);
    addRow(u"見出し語："_qs, txtMidashi);
    addRow(u"日英："_qs, optJE[0], optJE[1]);
    addRow(u"表記種別"_qs, cmbTyp[0], cmbTyp[1]);
    addRow(u"品詞："_qs, cmbHinshi[0], cmbHinshi[1]);
    addRow(u"表示ﾌﾗｸﾞ："_qs, cmbHideFlg);
    addRow(u"書式ﾌﾗｸﾞ："_qs, cmbTagMidashiFlg);
    addRow(u"書式付き表記："_qs, txtTagMidashi);
    addRow(u"日本語読み："_qs, txtYomi);
    addRow(u"図表ﾌｧｲﾙ名："_qs, txtImgage);
    addRow(u"分野・出典"_qs, txtBunya);
    addRow(u"解説："_qs, txtComment);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(cmdAction);
    buttons->addWidget(cmdCancel);
    layout->addLayout(buttons, row, 0, 1, 3);

    fillCombo(cmbTyp[0], shared_.gdicTyp[0].get());
    fillCombo(cmbTyp[1], shared_.gdicTyp[1].get());
    fillCombo(cmbHinshi[0], shared_.gdicHinshi[0].get());
    fillCombo(cmbHinshi[1], shared_.gdicHinshi[1].get());
    fillCombo(cmbHideFlg, shared_.gdicHideFlg.get());
    fillCombo(cmbTagMidashiFlg, shared_.gdicTagMidashiFlg.get());
    EnableLangCombos(0);

    Timer1.setSingleShot(true);
    connect(&Timer1, &QTimer::timeout, this, &frmDicMent::loadRecord);
    // Fires only after exec or showModal starts the event loop, so setMode and setDicPath, called
    // after construction, already hold.
    Timer1.start(1);
}

frmDicMent::~frmDicMent()
{
    // Closes a position left open, for example after ｷｬﾝｾﾙ or after a failed write.
    if (open_) Btr_Close(pos_);
}

void frmDicMent::setMode(const QString &mode)
{
    cmdAction->setText(mode);
    // An added record takes its reading, figures, field and explanation from nothing typed here: the
    // boxes take no typing, so nothing the user writes in them is dropped without a word, and they are
    // greyed, so that the user sees at once that they do not apply.
    const bool adding = mode == kAdd;
    for (QLineEdit *box : {txtYomi, txtImgage, txtBunya}) {
        box->setReadOnly(adding);
        box->setEnabled(!adding);
    }
    txtComment->setReadOnly(adding);
    txtComment->setEnabled(!adding);
}

void frmDicMent::setDicPath(const QString &path) { dicPath_ = path; }

void frmDicMent::EnableLangCombos(int index)
{
    for (int i = 0; i < 2; ++i) {
        cmbTyp[i]->setEnabled(i == index);
        cmbHinshi[i]->setEnabled(i == index);
    }
}

void frmDicMent::showLabel(QComboBox *combo, CodeTable *table, const QString &code)
{
    const QString label = labelOf(table, code);
    // A label not among the items, including the empty label of an unknown code, is appended and
    // selected, so the record's value is always the one shown.
    int index = combo->findText(label);
    if (index < 0) {
        combo->addItem(label);
        index = combo->count() - 1;
    }
    combo->setCurrentIndex(index);
}

QString frmDicMent::codeOf(QComboBox *combo, CodeTable *table, const QString &ownCode) const
{
    const QString label = combo->currentText();
    // Pairs with showLabel: an unknown code shown as an empty choice is written back unchanged;
    // with no table, a non-empty label gives an empty code.
    if (label.isEmpty()) return ownCode;
    return table ? Api_KeyOfItem(*table, label) : QString();
}

bool frmDicMent::sameAsListRow() const
{
    const int32_t row = list_.currentRow();
    // The record's language, not the radio buttons, picks the kind table, the same way loadList
    // produced the row's labels.
    const int lang = Api_LangIndex(fields_.JE);
    const QString je = shared_.gdicJE ? shared_.gdicJE->label(fields_.JE) : QString();
    const QString typ = shared_.gdicTyp[lang] ? shared_.gdicTyp[lang]->label(fields_.Typ) : QString();
    // Only number, headword, language label and kind label are compared; the record's other fields
    // may differ from the row without blocking OK.
    return fields_.No == Spr_GetValue(list_, Spr_FindCol(list_, u"標準表記番号"_qs), row) &&
           fields_.Midashi == Spr_GetValue(list_, Spr_FindCol(list_, u"見出し語"_qs), row) &&
           je == Spr_GetValue(list_, Spr_FindCol(list_, u"日英"_qs), row) &&
           typ == Spr_GetValue(list_, Spr_FindCol(list_, u"表記種別"_qs), row);
}

void frmDicMent::showStatus(int16_t status)
{
    services_.prompter.ask({Msg_DbError(status), u"メッセージ"_qs, host::Icon::Error, host::Buttons::Ok});
}

int16_t frmDicMent::findListRecord(DicFields &fields)
{
    const int32_t row = list_.currentRow();
    // The ordinal is the 番号 that loadList wrote; an empty or non-numeric cell gives 0.
    const int ordinal = Spr_GetValue(list_, Spr_FindCol(list_, u"番号"_qs), row).toInt();
    const QString no = Spr_GetValue(list_, Spr_FindCol(list_, u"標準表記番号"_qs), row);
    int16_t length = 0;
    int16_t status = Btr_FindByNo(pos_, fields, length, no);
    // Walks to the ordinal-th record of the number: ordinal 3 is one find and two next calls, the
    // key order in which loadList numbered the rows.
    for (int i = 1; i < ordinal; ++i) status = Btr_FindByNoNext(pos_, fields, length, no);
    // An ordinal below 1 returns 4 even when the find succeeded, so callers comparing with DbioOk
    // treat it as not found; otherwise this is the status of the last call.
    return ordinal < 1 && status == DbioOk ? int16_t(4) : status;
}

bool frmDicMent::stillTheShownRecord()
{
    // Opened afresh: an open always looks for what other processes wrote, a read only now and then.
    if (open_) Btr_Close(pos_);  // nothing of this editor is pending on it: a failed write was shown already
    open_ = false;
    status_ = Btr_Open(dicPath_, pos_);
    if (status_ != 0) {
        showStatus(status_);
        return false;
    }
    open_ = true;
    DicFields now;
    status_ = findListRecord(now);
    if (status_ == DbioOk && now == fields_) return true;
    services_.prompter.ask({kChangedElsewhere, u"メッセージ"_qs, host::Icon::Warning, host::Buttons::Ok});
    cmdAction->setEnabled(false);
    return false;
}

void frmDicMent::loadRecord()
{
    Timer1.stop();
    const QString no = Spr_GetValue(list_, Spr_FindCol(list_, u"標準表記番号"_qs), list_.currentRow());
    status_ = Btr_Open(dicPath_, pos_);
    if (status_ != 0) {
        showStatus(status_);
        return;
    }
    open_ = true;
    status_ = findListRecord(fields_);
    // On a failed find or a mismatch OK stays disabled and the boxes stay empty; pos_ stays open
    // until the destructor.
    if (status_ != DbioOk) return;
    found_ = sameAsListRow();
    if (!found_) return;
    txtNo->setText(no);
    const QString mode = cmdAction->text();
    // Adding starts from Japanese with kind code 1 shown in both kind combos; the headword and the
    // other boxes are not filled from the record.
    if (mode == kAdd) {
        optJE[0]->setChecked(true);
        EnableLangCombos(0);
        for (int i = 0; i < 2; ++i) showLabel(cmbTyp[i], shared_.gdicTyp[i].get(), u"1"_qs);
    } else if (mode == kUpdate || mode == kDelete) {
        const int lang = Api_LangIndex(fields_.JE);
        txtMidashi->setText(fields_.Midashi);
        optJE[lang]->setChecked(true);
        EnableLangCombos(lang);
        showLabel(cmbTyp[lang], shared_.gdicTyp[lang].get(), fields_.Typ);
        showLabel(cmbHinshi[lang], shared_.gdicHinshi[lang].get(), fields_.Hinshi);
        showLabel(cmbHideFlg, shared_.gdicHideFlg.get(), fields_.HideFlg);
        showLabel(cmbTagMidashiFlg, shared_.gdicTagMidashiFlg.get(), fields_.TagMidashiFlg);
        txtTagMidashi->setText(fields_.TagMidashi);
        txtYomi->setText(fields_.Yomi);
        txtImgage->setText(fields_.ImgFiles);
        txtBunya->setText(fields_.Bunya);
        txtComment->setPlainText(fields_.Kaisetu);
    }
    cmdAction->setEnabled(mode == kAdd || mode == kUpdate || mode == kDelete);
}

void frmDicMent::takeCodeFields(DicFields &fields) const
{
    // The radio button, not the record, decides the language, so only that language's combos are
    // read.
    const int lang = optJE[0]->isChecked() ? 0 : 1;
    fields.Midashi = txtMidashi->text();
    fields.JE = lang == 0 ? u"0"_qs : u"1"_qs;
    fields.Typ = codeOf(cmbTyp[lang], shared_.gdicTyp[lang].get(), fields_.Typ);
    fields.Hinshi = codeOf(cmbHinshi[lang], shared_.gdicHinshi[lang].get(), fields_.Hinshi);
    fields.HideFlg = codeOf(cmbHideFlg, shared_.gdicHideFlg.get(), fields_.HideFlg);
    fields.TagMidashiFlg = codeOf(cmbTagMidashiFlg, shared_.gdicTagMidashiFlg.get(), fields_.TagMidashiFlg);
    fields.TagMidashi = txtTagMidashi->text();
}

void frmDicMent::action()
{
    if (!found_) return;
    const QString mode = cmdAction->text();
    if (mode != kAdd && mode != kUpdate && mode != kDelete) return;
    // Another program may have written the record since it was shown.
    if (!stillTheShownRecord()) return;
    // Starts from the record as read, so fields this form does not touch are carried into the
    // write.
    DicFields fields = fields_;
    if (mode == kAdd) {
        takeCodeFields(fields);
        // An added record carries its seven fields and nothing of the record it was opened from (the
        // boxes of the other four are read-only while adding).
        fields.Yomi.clear();
        fields.ImgFiles.clear();
        fields.Bunya.clear();
        fields.Kaisetu.clear();
        // The record length counts the tag as CP932 bytes, cut at a character boundary to leave
        // one byte of the TagMidashi buffer free; the insert length is the fixed part plus those
        // bytes.
        const std::string tag = cp932::fromUtf16(fields.TagMidashi.toStdU16String());
        const auto tagBytes = cp932::cutAtCharBoundary(tag, sizeof DicRecord{}.TagMidashi - 1).size();
        status_ = Btr_Insert(pos_, fields, static_cast<int16_t>(DicFixedPartSize + tagBytes));
    } else if (mode == kUpdate) {
        takeCodeFields(fields);
        fields.Yomi = txtYomi->text();
        fields.ImgFiles = txtImgage->text();
        fields.Bunya = txtBunya->text();
        fields.Kaisetu = txtComment->toPlainText();
        status_ = Btr_Update(pos_, fields);
    } else {
        // Deletes the record pos_ stands on, which stillTheShownRecord has just found.
        status_ = Btr_Delete(pos_);
    }
    // A failed write returns with pos_ still open and the typed values kept; the next OK goes
    // through stillTheShownRecord, which closes and reopens first.
    if (status_ != 0) {
        showStatus(status_);
        return;
    }
    // The close commits the write: only its answer says that the record reached the disk.
    status_ = Btr_Close(pos_);
    // open_ is cleared even when the close fails, so neither the destructor nor the next OK closes
    // it again.
    open_ = false;
    if (status_ != 0) {
        showStatus(status_);
        return;
    }
    accept();
}
