// The entry of the journal's benchmarks: the compiled passphrase default, an application object, then Google Benchmark.
#pragma once

#include <QApplication>
#include <QCoreApplication>

#include <benchmark/benchmark.h>

#include <functional>
#include <memory>

enum class BenchApp { core, widgets };

// Runs the benchmarks registered in the program. A widgets program runs on the
// offscreen platform unless QT_QPA_PLATFORM says otherwise; `set_up` runs once
// the application object exists, and `tear_down` after the benchmarks while it
// still exists: what a benchmark keeps across runs (widgets above all) must go
// there, since a widget destroyed after its application crashes the exit.
inline int run_journal_benchmarks(int argc, char** argv, BenchApp kind, const std::function<void()>& set_up = {},
                                  const std::function<void()>& tear_down = {}) {
  // The benchmark databases are keyed with the compiled default.
  qunsetenv("TRADES_DB_PASSPHRASE");
  std::unique_ptr<QCoreApplication> app;
  if (kind == BenchApp::widgets) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    app = std::make_unique<QApplication>(argc, argv);
  } else {
    app = std::make_unique<QCoreApplication>(argc, argv);
  }
  if (set_up) set_up();
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  if (tear_down) tear_down();
  benchmark::Shutdown();
  return 0;
}
