#pragma once
// What the Google Benchmark programs that time windows and controls share:
// painting a control onto an offscreen bitmap in the timed loop, and the
// main program that starts the application before the benchmarks run.

#include "platform/Application.h"
#include "platform/Graphics.h"

#include <benchmark/benchmark.h>

#include <cstdlib>

// Times paint(canvas, area) drawing an area of width x height onto a bitmap
// of that size; the bitmap is flushed and read back in every iteration, so
// the timing includes the drawing the canvas would otherwise defer.
template <class Paint>
void PaintOnBitmap(benchmark::State& state, int width, int height, Paint paint)
{
    TBitmap page(width, height);
    for (auto _ : state) {
        paint(page.Canvas(), TRect{0, 0, width, height});
        page.Canvas().Flush();
        benchmark::DoNotOptimize(page.Pixel(10, 10));
    }
}

// The body of main: the offscreen platform unless QT_QPA_PLATFORM names
// another, the application, then the benchmarks the command line selects.
inline int RunWindowBenchmarks(int argc, char** argv)
{
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    Application_Initialize(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
