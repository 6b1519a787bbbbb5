#pragma once
// A small dictionary of its own per test, a configuration file of its own, and the services answered by
// scripts: what DictAdmin's and kd4's windows are tested on.

#include "tools/dictadmin/adminServices.h"

#include "common/mdlBtr.h"
#include "common/mdlSpr.h"
#include "lib/dictdb/tests/diccreate_fixture.h"
#include "platform/host/file_dialog.h"
#include "platform/host/launcher.h"
#include "platform/host/prompter.h"
#include "testsupport/grid_input.h"

#include <QDir>
#include <QFile>
#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "testsupport/qt_files.h"
#include "testsupport/qt_print.h"

namespace admin_test {

using namespace diccreate_test;
using testsupport::GridPress;
using testsupport::kGridPresses;

// Seven entries, numbered 1 to 7:
//   1 電子 / electron (電気)           2 入力, synonym インプット / input (情報)
//   3 出力 / output                   4 計算機 / computer, second notation calculator (機械)
//   5 羅針盤 / COMPASS (航海)          6 Ａ～Ｂ / a-b                 7 麋鹿 / elk (動物)
inline std::string sampleSource()
{
    auto line = [](const std::string &yomi, const std::string &ja, const std::string &jaSyn, const std::string &en,
                   const std::string &en2, const std::string &bunya) {
        return row({yomi, ja, "10", jaSyn, en, "1", en2, en2.empty() ? "" : "1", "", "", "", "", "", "", bunya});
    };
    return source({
        line("でんし", "電子", "", "electron", "", "電気"),
        line("にゅうりょく", "入力", "インプット\\", "input", "", "情報"),
        line("しゅつりょく", "出力", "", "output", "", ""),
        line("けいさんき", "計算機", "", "computer", "calculator", "機械"),
        line("らしんばん", "羅針盤", "", "COMPASS", "", "航海"),
        line("えーからびー", "Ａ～Ｂ", "", "a-b", "", ""),
        line("びろく", "麋鹿", "", "elk", "", "動物"),
    });
}

class AdminTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(configDir.isValid());
        const BuildOutcome outcome = build(folder, sampleSource());
        ASSERT_TRUE(outcome.code == 0 || outcome.code == -2) << outcome.messages;
        dicPath = QString::fromStdString(folder.dictionaryFile().string());
        services.iniFile = QDir(configDir.path()).filePath(u"TERMAQV5.INI"_qs);
    }

    // The configuration file's text.
    QString iniText() const { return testsupport::fileText(services.iniFile); }

    // The rows of a grid, each its cells of the given captions joined by "|".
    static QStringList rows(grid::GridModel &grid, const QStringList &captions)
    {
        QStringList out;
        for (int32_t r = 1; r <= grid.maxRows(); ++r) {
            QStringList cells;
            for (const QString &caption : captions) cells << Spr_GetValue(grid, Spr_FindCol(grid, caption), r);
            out << cells.join(u'|');
        }
        return out;
    }

    // Deletes every record of the entry whose JE & Typ is given, straight through the library.
    void deleteRecord(const QString &no, const QString &je, const QString &typ)
    {
        PosBlock pos;
        ASSERT_EQ(Btr_Open(dicPath, pos), 0);
        DicFields fields;
        int16_t length = 0;
        ASSERT_EQ(Btr_FindByNoTyp(pos, fields, length, je, no, typ), 0);
        ASSERT_EQ(Btr_Delete(pos), 0);
        ASSERT_EQ(Btr_Close(pos), 0);
    }

    BuildFolder folder;
    QTemporaryDir configDir;
    QString dicPath;
    host::ScriptedPrompter prompter;
    host::ScriptedFileDialog fileDialog;
    host::RecordingLauncher launcher;
    AdminServices services{prompter, fileDialog, launcher};
};

}  // namespace admin_test
