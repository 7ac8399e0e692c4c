# The Study Library's generated files (`tessera-content build`): the library index and the
# library search release.
pkg_check_modules(TESSERA_LIBRARY_ZLIB REQUIRED IMPORTED_TARGET zlib)

# The search manifest records the digests of the builder's sources; a change to one reconfigures.
set(TESSERA_SEARCH_SOURCES
  library/search_index.cpp
  library/search_postings.cpp
  library/search_release.cpp
  library/search_text.cpp
)
set(TESSERA_SEARCH_IMPLEMENTATION "")
foreach(source ${TESSERA_SEARCH_SOURCES})
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${source})
  file(SHA256 ${CMAKE_CURRENT_SOURCE_DIR}/${source} digest)
  string(APPEND TESSERA_SEARCH_IMPLEMENTATION "      {\"tools/content/${source}\", \"${digest}\"},\n")
endforeach()
configure_file(library/search_implementation.cpp.in ${CMAKE_CURRENT_BINARY_DIR}/search_implementation.cpp @ONLY)

add_library(tessera_library_content STATIC
  library/library_index.cpp
  ${TESSERA_SEARCH_SOURCES}
  ${CMAKE_CURRENT_BINARY_DIR}/search_implementation.cpp
)
target_include_directories(tessera_library_content PUBLIC ${CMAKE_CURRENT_SOURCE_DIR})
target_link_libraries(tessera_library_content PUBLIC tessera_content_core tessera_greek tessera_library
                      PRIVATE PkgConfig::TESSERA_LIBRARY_ZLIB)

add_executable(tessera_library_content_tests
  test/library_index_test.cpp
  test/search_index_test.cpp
  test/search_release_test.cpp
  test/search_text_test.cpp
  test/test_util.cpp
)
target_link_libraries(tessera_library_content_tests PRIVATE tessera_library_content PkgConfig::TESSERA_LIBRARY_ZLIB GTest::gtest_main)
target_compile_definitions(tessera_library_content_tests PRIVATE TESSERA_PROJECT_ROOT="${CMAKE_SOURCE_DIR}")
gtest_discover_tests(tessera_library_content_tests DISCOVERY_TIMEOUT 30)

# make bench-search-index: the index build over a built tree against reading, tokenizing and
# compressing the same texts (bench/search_index_bench.cpp).
add_executable(tessera-bench-search-index ${CMAKE_SOURCE_DIR}/bench/search_index_bench.cpp)
target_link_libraries(tessera-bench-search-index PRIVATE tessera_library_content)
