// 解説 in DictAdmin and kd4 with the built Kd4Result failing to write its page: every list with the
// button says why in a real box, where nothing at all used to happen.
#include "tools/dictadmin/tests/admin_fixture.h"

#include "tools/dictadmin/frmDicDetail.h"
#include "tools/dictadmin/frmKD4.h"
#include "tools/dictadmin/frmKaisetuTool.h"

#include "testsupport/realBoxes.h"
#include "testsupport/unwritable_detail_page.h"

#include <QApplication>
#include <QLineEdit>
#include <QRadioButton>
#include <QTest>

#include <functional>
#include <memory>

namespace {

using namespace admin_test;

// A list with 解説 buttons, shown, with entry 1 of the test dictionary in it.
struct OpenList {
    std::unique_ptr<SearchWindow> window;  // owns the entry list when that is the list
    QWidget *shown = nullptr;
    grid::GridModel *grid = nullptr;
    grid::GridView *view = nullptr;
};

// The lists' openers reach the fixture from the table, so its members are public.
class ExplanationFailureTest : public AdminTest {
public:
    void SetUp() override
    {
        AdminTest::SetUp();
        real.iniFile = services.iniFile;
    }

    // The search window of Window (DictAdmin's or kd4's) searched for 電子 (entry 1) in the test
    // dictionary: the list is its grid.
    template <class Window>
    OpenList searchList()
    {
        auto window = std::make_unique<Window>(real, testsupport::UnwritableDetailPage::programFolder() + u'/');
        window->txtDicName->setText(dicPath);
        window->txtFindStr->setText(u"電子"_qs);
        window->Option1[0]->setChecked(true);
        window->search();
        OpenList list{nullptr, window.get(), &window->vaSpread1, window->gridView};
        list.window = std::move(window);
        return list;
    }

    testsupport::RealBoxes boxes;
    // A page that opened would say that nothing opened: the test would see it.
    host::QtLauncher desktop{u"/bin/false"_qs};
    AdminServices real{boxes, fileDialog, desktop};
};

TEST_F(ExplanationFailureTest, EveryListSaysWhyNoPageOpens)
{
    const testsupport::UnwritableDetailPage failing(configDir.path(), QDir(configDir.path()).filePath(u"data"_qs));
    const struct {
        const char *name;
        std::function<OpenList(ExplanationFailureTest &)> open;
    } lists[] = {
        {"DictAdmin's search list", [](ExplanationFailureTest &t) { return t.searchList<frmKaisetuTool>(); }},
        {"DictAdmin's entry list",
         [](ExplanationFailureTest &t) {
             OpenList list = t.searchList<frmKaisetuTool>();
             auto &tool = static_cast<frmKaisetuTool &>(*list.window);
             tool.gridButtonClicked(Spr_FindCol(tool.vaSpread1, u"詳細"_qs), 1);
             frmDicDetail *entries = tool.entryList();
             if (!entries) return OpenList{std::move(list.window)};
             entries->loadList();
             return OpenList{std::move(list.window), entries, &entries->vaSpread1, entries->gridView};
         }},
        {"kd4's list", [](ExplanationFailureTest &t) { return t.searchList<frmKD4>(); }},
    };
    for (const auto &kind : lists) {
        SCOPED_TRACE(kind.name);
        boxes.asked.clear();
        OpenList list = kind.open(*this);
        ASSERT_NE(list.shown, nullptr);
        ASSERT_GE(list.grid->maxRows(), 1);
        boxes.owner = list.shown;
        list.shown->show();
        list.shown->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(list.shown));

        testsupport::BoxAnswerer answerer(testsupport::BoxInput::press(Qt::Key_Return));
        testsupport::clickGridCell(*list.view, Spr_FindCol(*list.grid, u"解説"_qs), 1);
        EXPECT_TRUE(boxes.asked.isEmpty()) << "the list goes on while Kd4Result works";
        EXPECT_TRUE(
            QTest::qWaitFor([&] { return !answerer.answered.isEmpty() && !QApplication::activeModalWidget(); }, 20000));

        EXPECT_EQ(answerer.deaf, 0);
        ASSERT_EQ(boxes.asked.size(), 1);
        EXPECT_TRUE(boxes.asked[0].startsWith(failing.messageStart())) << boxes.asked[0].toStdString();
        EXPECT_GT(boxes.asked[0].size(), failing.messageStart().size()) << "the system's reason follows";
    }
}

}  // namespace
