boo_bench(window_bench SOURCES ${CMAKE_CURRENT_LIST_DIR}/window_bench.cpp
  LIBS ${BOO_GAME_LIBS} boohouse_headless boohouse_sdl boohouse_io)
if(TARGET window_bench AND TARGET boohouse_pacing)
  target_link_libraries(window_bench PRIVATE boohouse_pacing)
endif()
if(TARGET window_bench)
  target_link_libraries(window_bench PRIVATE CLI11::CLI11)
  add_dependencies(window_bench cooked_assets)
endif()
