boo_bench(bench_gate SOURCES ${CMAKE_CURRENT_LIST_DIR}/gate_bench.cpp LIBS boohouse_shell boohouse_headless)
if(TARGET bench_gate)
  target_link_libraries(bench_gate PRIVATE CLI11::CLI11)
endif()
