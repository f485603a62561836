boo_bench(bench_drop SOURCES ${CMAKE_CURRENT_LIST_DIR}/drop_bench.cpp LIBS boohouse_objects boohouse_headless)
