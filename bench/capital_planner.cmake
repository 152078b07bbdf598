# The capital planner's plan file: one save and one read of 50 accounts of
# 1000 days, against nlohmann writing and parsing the same plans.
find_package(nlohmann_json 3.11 REQUIRED)
add_executable(bench_capital_planner "${CMAKE_CURRENT_LIST_DIR}/capital_planner_bench.cpp")
target_link_libraries(bench_capital_planner PRIVATE quorvane_shell nlohmann_json::nlohmann_json benchmark::benchmark)
