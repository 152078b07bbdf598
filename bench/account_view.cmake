# The account page on 5,000 and 20,000 trades: one refresh against a bare
# table fill of the same cells, and the close-time sort against a plain sort.
add_executable(bench_account_view
  "${CMAKE_CURRENT_LIST_DIR}/account_view_bench.cpp"
  "${CMAKE_CURRENT_LIST_DIR}/journal_bench_db.cpp"
  "${PROJECT_SOURCE_DIR}/tests/journal/store_fixture.cpp")
target_include_directories(bench_account_view PRIVATE "${PROJECT_SOURCE_DIR}/tests/journal")
target_link_libraries(bench_account_view PRIVATE quorvane_shell benchmark::benchmark)
