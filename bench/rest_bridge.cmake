# The HTTP and WebSocket bridge: updates forwarded to one subscribed socket, and many clients
# asking one GET route at once. Both play against the test DTC server, built with the tests.
if(TARGET dtc_test_server AND TARGET kestrune_rest)
  add_executable(bench_rest_bridge ${CMAKE_CURRENT_LIST_DIR}/rest_bridge.cpp)
  target_link_libraries(bench_rest_bridge PRIVATE kestrune_rest dtc_test_server benchmark::benchmark)
endif()
