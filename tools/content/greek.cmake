# Greek analysis and Greek lexicon releases (the analysis release, Dodson, Abbott-Smith).
pkg_check_modules(TESSERA_GREEK_DEPS REQUIRED IMPORTED_TARGET icu-uc libxml-2.0)

add_library(tessera_greek STATIC
  analysis/greek_analysis.cpp
  analysis/greek_releases.cpp
  analysis/greek_text.cpp
  analysis/strongs_greek.cpp
  analysis/text_fabric.cpp
  lexicons/abbott_smith.cpp
  lexicons/dodson.cpp
  lexicons/xml_text.cpp
)
target_include_directories(tessera_greek PUBLIC ${CMAKE_CURRENT_SOURCE_DIR})
target_link_libraries(tessera_greek PUBLIC tessera_content_core PkgConfig::TESSERA_GREEK_DEPS)

add_executable(tessera_greek_tests
  test/greek_analysis_test.cpp
  test/greek_lexicons_test.cpp
  test/text_fabric_test.cpp
  test/test_util.cpp
)
target_link_libraries(tessera_greek_tests PRIVATE tessera_greek GTest::gtest_main)
target_compile_definitions(tessera_greek_tests PRIVATE TESSERA_PROJECT_ROOT="${CMAKE_SOURCE_DIR}")
gtest_discover_tests(tessera_greek_tests DISCOVERY_TIMEOUT 30)

# With the Scripture build present, one test builds the releases from the real sources (skipped
# where there are none).
if(EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/scripture.cmake)
  add_executable(tessera_greek_real_build_tests test/greek_real_build_test.cpp test/test_util.cpp)
  target_link_libraries(tessera_greek_real_build_tests PRIVATE tessera_scripture GTest::gtest_main)
  target_compile_definitions(tessera_greek_real_build_tests PRIVATE TESSERA_PROJECT_ROOT="${CMAKE_SOURCE_DIR}")
  gtest_discover_tests(tessera_greek_real_build_tests DISCOVERY_TIMEOUT 30 PROPERTIES TIMEOUT 300)
endif()
