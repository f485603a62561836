boo_bench(bench_frame SOURCES ${CMAKE_CURRENT_LIST_DIR}/frame_bench.cpp
  LIBS boohouse_shell boohouse_room boohouse_headless)
