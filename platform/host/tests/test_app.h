#pragma once
// One QApplication for the whole test program, made on first use (offscreen: the test registration
// sets QT_QPA_PLATFORM).

#include <QApplication>

inline QApplication &testApp()
{
    static int argc = 1;
    static char name[] = "host_tests";
    static char *argv[] = {name, nullptr};
    static QApplication *app = new QApplication(argc, argv);
    return *app;
}
