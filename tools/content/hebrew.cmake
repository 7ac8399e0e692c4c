# The Hebrew and Latin releases: the original-language corpus (WLC, CVUL), the Hebrew dictionaries
# and the contextual glosses.
add_library(tessera_hebrew STATIC
  hebrew/hebrew_glosses.cpp
  hebrew/hebrew_lexicon.cpp
  hebrew/hebrew_releases.cpp
  hebrew/original_languages.cpp
  hebrew/oshb_morph.cpp
  hebrew/oshb_source.cpp
)
target_include_directories(tessera_hebrew PUBLIC ${CMAKE_CURRENT_SOURCE_DIR})
target_link_libraries(tessera_hebrew PUBLIC tessera_content_core)

add_executable(tessera_hebrew_tests
  test/hebrew_corpus_test.cpp
  test/hebrew_glosses_test.cpp
  test/hebrew_lexicon_test.cpp
  test/oshb_morph_test.cpp
  test/test_util.cpp
)
target_link_libraries(tessera_hebrew_tests PRIVATE tessera_hebrew tessera_scripture GTest::gtest_main)
target_compile_definitions(tessera_hebrew_tests PRIVATE TESSERA_PROJECT_ROOT="${CMAKE_SOURCE_DIR}")
# The builds from the public sources take minutes under the sanitizers; the limit only catches a hang.
gtest_discover_tests(tessera_hebrew_tests DISCOVERY_TIMEOUT 30 PROPERTIES TIMEOUT 1800)
