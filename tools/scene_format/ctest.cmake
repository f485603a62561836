# Scene files stay in the one form format_scenes.py writes, and the formatter keeps
# its own promises. From the top-level CMakeLists.txt, after enable_testing():
#   include(tools/scene_format/ctest.cmake)
find_package(Python3 REQUIRED COMPONENTS Interpreter)
add_test(NAME scene_files_in_form
         COMMAND Python3::Interpreter ${CMAKE_CURRENT_LIST_DIR}/format_scenes.py --check ${CMAKE_SOURCE_DIR}/scenes)
add_test(NAME scene_format_tests
         COMMAND Python3::Interpreter ${CMAKE_CURRENT_LIST_DIR}/test_format_scenes.py)
