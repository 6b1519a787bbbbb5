// The window tests run on the offscreen platform, so the program needs no display also when started by
// hand.
#include <QApplication>

#include <gtest/gtest.h>

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("DictBuild"));
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
