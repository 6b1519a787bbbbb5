// The main of the benchmarks whose code wants a GUI application (rich-text boxes, grids with formats).
#include "bench/benchApplication.h"

#include <QGuiApplication>

int main(int argc, char **argv) { return Bench_RunInApplication<QGuiApplication>(argc, argv); }
