# The journal's trade store: a store call on a file already opened, the
# account calculations on 100,000 trades against a bare profit loop, and the
# CSV export of 100,000 trades.
add_executable(bench_journal_store
  "${CMAKE_CURRENT_LIST_DIR}/journal_store_bench.cpp"
  "${CMAKE_CURRENT_LIST_DIR}/journal_bench_db.cpp"
  "${PROJECT_SOURCE_DIR}/tests/journal/store_fixture.cpp")
target_include_directories(bench_journal_store PRIVATE "${PROJECT_SOURCE_DIR}/tests/journal")
target_link_libraries(bench_journal_store PRIVATE quorvane_store benchmark::benchmark)
