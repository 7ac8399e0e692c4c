# The library releases of the historical works: the commentaries, the encyclopedias and the reference annotations.
add_library(tessera_library STATIC
  library/citations.cpp
  library/commentaries.cpp
  library/encyclopedias.cpp
  library/library_releases.cpp
  library/source_text.cpp
)
target_include_directories(tessera_library PUBLIC ${CMAKE_CURRENT_SOURCE_DIR})
target_link_libraries(tessera_library PUBLIC tessera_content_core)

add_executable(tessera_library_tests
  test/library_citations_test.cpp
  test/library_import_test.cpp
  test/test_util.cpp
)
target_link_libraries(tessera_library_tests PRIVATE tessera_library GTest::gtest_main)
target_compile_definitions(tessera_library_tests PRIVATE TESSERA_PROJECT_ROOT="${CMAKE_SOURCE_DIR}")
gtest_discover_tests(tessera_library_tests DISCOVERY_TIMEOUT 30)
