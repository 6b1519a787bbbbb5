#pragma once
// The benchmarks' run inside a Qt application: offscreen unless the environment names a platform, so no
// window is ever shown on a screen. Application is QGuiApplication for boxes and grids, QApplication for
// the windows.

#include <QByteArray>
#include <QtGlobal>

#include <benchmark/benchmark.h>

template <class Application>
int Bench_RunInApplication(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    Application app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
