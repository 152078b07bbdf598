# The behavioural batch run of one account, result files included, at 5,000
# and 50,000 trades, against the bare store read of the same trades.
add_executable(bench_behaviour
  "${CMAKE_CURRENT_LIST_DIR}/behaviour_bench.cpp"
  "${PROJECT_SOURCE_DIR}/tests/journal/store_fixture.cpp")
target_include_directories(bench_behaviour PRIVATE "${PROJECT_SOURCE_DIR}/tests/journal")
target_link_libraries(bench_behaviour PRIVATE quorvane_behaviour benchmark::benchmark)
