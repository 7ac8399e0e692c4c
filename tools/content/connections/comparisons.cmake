# Textual units from the BSB's footnotes and Gospel parallels from its headings: generated
# releases that read the built edition chapters and the sources; part of the content build.
target_sources(tessera_scripture PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/parallels.cpp
  ${CMAKE_CURRENT_LIST_DIR}/textual_units.cpp
)

add_executable(tessera_comparisons_tests
  ${CMAKE_CURRENT_LIST_DIR}/test/parallels_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/test/textual_units_test.cpp
  test/test_util.cpp
)
target_include_directories(tessera_comparisons_tests PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/test)
target_link_libraries(tessera_comparisons_tests PRIVATE tessera_scripture GTest::gtest_main)
target_compile_definitions(tessera_comparisons_tests PRIVATE TESSERA_PROJECT_ROOT="${CMAKE_SOURCE_DIR}")
gtest_discover_tests(tessera_comparisons_tests DISCOVERY_TIMEOUT 30 PROPERTIES TIMEOUT 300)
