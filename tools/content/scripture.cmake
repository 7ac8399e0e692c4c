# The Scripture edition releases (`tessera-content build`): importers, the chapter writer,
# validator, manifest and pins writers.
add_library(tessera_scripture STATIC
  brenton_import.cpp
  bsb_import.cpp
  build.cpp
  chapter_validator.cpp
  chapter_writer.cpp
  connections/connections_index.cpp
  coverage.cpp
  editions.cpp
  import_context.cpp
  manifest_writer.cpp
  n1904_import.cpp
  n1904_text.cpp
  pins.cpp
  release_writer.cpp
  rp2018_import.cpp
  space_repair.cpp
  tr_import.cpp
  usfm_import.cpp
  xml_reader.cpp
  ylt_import.cpp
)
target_include_directories(tessera_scripture PUBLIC ${CMAKE_CURRENT_SOURCE_DIR})
target_link_libraries(tessera_scripture PUBLIC tessera_content_core tessera_greek tessera_hebrew tessera_library_content tessera_library)

if(TARGET tessera-content)
  target_link_libraries(tessera-content PRIVATE tessera_scripture)
endif()

add_executable(tessera_scripture_tests
  test/brenton_import_test.cpp
  test/chapter_validator_test.cpp
  test/connections_index_test.cpp
  test/scripture_build_test.cpp
  test/scripture_import_test.cpp
  test/test_util.cpp
  test/text_util_test.cpp
)
target_link_libraries(tessera_scripture_tests PRIVATE tessera_scripture GTest::gtest_main)
target_compile_definitions(tessera_scripture_tests PRIVATE TESSERA_PROJECT_ROOT="${CMAKE_SOURCE_DIR}")
# The builds from the public sources take minutes under the sanitizers; the limit only catches a hang.
gtest_discover_tests(tessera_scripture_tests DISCOVERY_TIMEOUT 30 PROPERTIES TIMEOUT 1800)
