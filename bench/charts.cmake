# The equity chart at 20,000 points: the hover handler per new selection (with
# and without a screenshot, against a bare decode and scale), and drawing the
# chart against a bare QPainter polyline of the same points.
add_executable(bench_charts ${CMAKE_CURRENT_LIST_DIR}/charts_bench.cpp)
target_link_libraries(bench_charts PRIVATE quorvane_charts benchmark::benchmark)
