// The entry of the test programs whose code wants a Qt application object: rich-text boxes want a GUI
// application for their fonts, widgets a QApplication. No window is ever shown, so the offscreen
// platform serves also when a test program is started by hand.
#ifdef TERMA_TEST_WIDGETS
#include <QApplication>
using TestApplication = QApplication;
#else
#include <QGuiApplication>
using TestApplication = QGuiApplication;
#endif

#include <gtest/gtest.h>

#include <cstring>

int main(int argc, char **argv)
{
    // The build lists the cases for CTest: that needs no application, which would look for a
    // runtime folder and fonts.
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--gtest_list_tests") == 0) {
            ::testing::InitGoogleTest(&argc, argv);
            return RUN_ALL_TESTS();
        }
    }
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    TestApplication app(argc, argv);
    TestApplication::setApplicationName(QStringLiteral("TermaQV5"));
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
