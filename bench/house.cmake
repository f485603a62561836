# What remembering costs a room's load: the kitchen built fresh, and built then put as
# a save left it (every toy and child moved), with the restore alone timed apart.
#   ./build/release/bench/bench_house
# The kill run with more kills than the test makes: bench/house_kill.sh
boo_bench(bench_house SOURCES ${CMAKE_CURRENT_LIST_DIR}/house_bench.cpp LIBS ${BOO_GAME_LIBS} boohouse_headless)
