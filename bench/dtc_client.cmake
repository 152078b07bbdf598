# The DTC client engine: routing of a market-data update against parsing it,
# sequential requests answered at once, and the CPU a waiting request uses.
# The request benchmarks play against the test DTC server, built with the tests.
if(TARGET dtc_test_server)
  add_executable(bench_dtc_client ${CMAKE_CURRENT_LIST_DIR}/dtc_client.cpp)
  target_link_libraries(bench_dtc_client PRIVATE kestrune_client dtc_test_server benchmark::benchmark)
endif()
