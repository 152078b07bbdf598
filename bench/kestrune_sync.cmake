# The synchronisation client's two time-critical steps: storing a burst of historical trades as it arrives
# (from the first frame to the last stored row), and merging one account's trades by hash.
# The burst plays against the test DTC server, built with the tests.
if(TARGET dtc_test_server)
  add_executable(bench_kestrune_sync ${CMAKE_CURRENT_LIST_DIR}/kestrune_sync.cpp)
  target_link_libraries(bench_kestrune_sync PRIVATE kestrune_custom dtc_test_server benchmark::benchmark)
endif()
