/*
 * Checks that installToolkitTranslation gives the standard buttons their Japanese texts from the
 * installed catalogue, and that a folder without a catalogue yields nullptr and leaves the English
 * texts. The first test removes and deletes its translator, so the second test sees the toolkit's
 * defaults.
 */
#include "platform/host/toolkit_translation.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QTranslator>

#include <gtest/gtest.h>

namespace {

QString buttonText(QMessageBox::StandardButton which)
{
    // The box holds only the asked-for standard button, so button(which) finds it.
    QMessageBox box(QMessageBox::Question, u"t"_qs, u"x"_qs, which);
    return box.button(which)->text();
}

TEST(ToolkitTranslation, StandardButtonsSpeakJapanese)
{
    QTranslator *translator = host::installToolkitTranslation();
    ASSERT_NE(translator, nullptr) << "the toolkit's Japanese catalogue is installed with the program";
    struct Case {
        const char *name;
        QMessageBox::StandardButton button;
        const char *text;
    };
    const Case cases[] = {
        {"Yes", QMessageBox::Yes, "はい(&Y)"},
        {"No", QMessageBox::No, "いいえ(&N)"},
        {"Cancel", QMessageBox::Cancel, "キャンセル"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(buttonText(c.button).toStdString(), c.text);
    }
    // The other tests of this program see the toolkit's own texts.
    QCoreApplication::removeTranslator(translator);
    delete translator;
}

TEST(ToolkitTranslation, AMissingCatalogueLeavesTheToolkitsTexts)
{
    QTemporaryDir empty;
    // The empty folder holds no qtbase catalogue, so load fails and nothing is installed.
    EXPECT_EQ(host::installToolkitTranslation(empty.path()), nullptr);
    EXPECT_EQ(buttonText(QMessageBox::Yes), u"&Yes"_qs);
}

}  // namespace
