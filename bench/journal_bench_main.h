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
// the application object exists.
inline int run_journal_benchmarks(int argc, char** argv, BenchApp kind, const std::function<void()>& set_up = {}) {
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
  benchmark::Shutdown();
  return 0;
}
