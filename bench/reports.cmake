# The account reports on 50,000 trades: the HTML report against the bare read
# of the same trades, and the PDF summary.
add_executable(bench_reports
  "${CMAKE_CURRENT_LIST_DIR}/reports_bench.cpp"
  "${CMAKE_CURRENT_LIST_DIR}/journal_bench_db.cpp"
  "${PROJECT_SOURCE_DIR}/tests/journal/store_fixture.cpp")
target_include_directories(bench_reports PRIVATE "${PROJECT_SOURCE_DIR}/tests/journal")
target_link_libraries(bench_reports PRIVATE quorvane_reports benchmark::benchmark)
# The shipped banner is looked up in the working directory, as the program does.
target_compile_definitions(bench_reports PRIVATE QV_BIN_DIR="${QK_BIN_DIR}")
