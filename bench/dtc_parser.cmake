# Reading received texts and writing them back, against bare nlohmann-json.
add_executable(bench_dtc_parser ${CMAKE_CURRENT_LIST_DIR}/dtc_parser_bench.cpp)
target_link_libraries(bench_dtc_parser PRIVATE kestrune_dtc benchmark::benchmark)
