#pragma once
// The search window that DictAdmin and kd4 share: the toolbar with 辞書変更 (部門選択 in kd4), 検索, the
// search text and the language choice; the result grid; the strip with the dictionary in use and the
// hidden figure folder; the menus; the dictionary and figure-folder pickers, which keep their choice in
// the configuration section both programs read; the header sort. A program's window adds its grid
// columns, its caption and what its grid buttons do.

#include "tools/dictadmin/adminServices.h"
#include "tools/dictadmin/dicSearch.h"

#include "platform/grid/gridmodel.h"

#include <QMainWindow>
#include <QString>

#include <array>
#include <cstdint>

class QAction;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QRadioButton;
class QToolBar;

namespace grid {
class GridView;
}

struct SearchColumnSpec {
    QString caption;
    double width;
    bool button = false;  // a button showing the caption in every row
    bool hidden = false;
};

class SearchWindow : public QMainWindow {
    Q_OBJECT
public:
    ~SearchWindow() override;

    // "0" while 日本語 is chosen, else "1".
    QString LangFlag() const;
    // The search of 検索.
    SearchEnd search();
    // The pickers; a cancelled one changes nothing.
    void pickDictionary();
    void pickFigureFolder();
    // A click on the grid's caption row: flips the sort order and sorts by 見出し語 when that column
    // was clicked, else by 標準表記番号.
    void headerClicked(int32_t col);
    // A grid button cell was clicked.
    virtual void gridButtonClicked(int32_t col, int32_t row) = 0;

    // --- controls ---
    QToolBar *Toolbar1 = nullptr;
    QPushButton *cmdSelDic = nullptr;
    QPushButton *cmdSeek = nullptr;
    QLineEdit *txtFindStr = nullptr;
    std::array<QRadioButton *, 2> Option1{};
    grid::GridModel vaSpread1;
    grid::GridView *gridView = nullptr;
    QWidget *Picture1 = nullptr;
    QLabel *Label1 = nullptr;
    QLineEdit *txtDicName = nullptr;
    QLabel *Label2 = nullptr;
    QLineEdit *txtSelImg = nullptr;
    QMenu *mnuFile = nullptr, *mnuOption = nullptr, *mnuHelpM = nullptr;
    QAction *mnuExit = nullptr, *mnuSelDic = nullptr, *mnuSelImg = nullptr, *mnuHelp = nullptr, *mnuAbout = nullptr;

    QString gstrInstDir;     // the program folder, ending in "/"
    QString gstrResultExe;   // the detail page generator beside the program
    int16_t &gintSortOrder;  // shared with the entry list in DictAdmin

protected:
    SearchWindow(AdminServices &services, const QString &instDir, int16_t &sortOrder,
                 const QList<SearchColumnSpec> &columns, const QString &selDicCaption, const QString &helpPage);
    // The folder the dictionary picker opens in.
    virtual QString pickerStart();
    // The glossary folder: [PATH] KD4DICPATH, or the data folder's DIC while that is empty.
    QString glossaryFolder();
    // Called when the checks and the question have passed and when the search has ended.
    virtual void searchStarted() {}
    virtual void searchEnded() {}
    // The search columns, found by caption.
    SearchColumns columns();
    bool eventFilter(QObject *watched, QEvent *event) override;

    AdminServices &services_;
};
