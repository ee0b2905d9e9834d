# promoscreen's system side: the text block and integrity check, the program itself, its message
# tool and the build step that appends and stamps the shipped message.

add_library(promoscreen_text_block STATIC text_block.cpp integrity.cpp)
target_include_directories(promoscreen_text_block PUBLIC ${PROJECT_SOURCE_DIR})

add_executable(promoscreen_text_block_tests
  tests/test_text_block_elf.cpp
  tests/test_text_block_integrity.cpp
  tests/test_text_block_reader.cpp)
target_link_libraries(promoscreen_text_block_tests PRIVATE promoscreen_text_block GTest::gtest_main)
gtest_discover_tests(promoscreen_text_block_tests)

if(BBS_FUZZ)
  add_executable(fuzz_text_block tests/fuzz_text_block.cpp)
  target_compile_options(fuzz_text_block PRIVATE -fsanitize=fuzzer)
  target_link_options(fuzz_text_block PRIVATE -fsanitize=fuzzer)
  target_link_libraries(fuzz_text_block PRIVATE promoscreen_text_block)
  add_test(NAME fuzz_text_block
           COMMAND fuzz_text_block -max_total_time=20 -rss_limit_mb=2048)
  set_tests_properties(fuzz_text_block PROPERTIES LABELS fuzz)
endif()
