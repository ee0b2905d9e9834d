# promoscreen's system side: the text block and integrity check, the program itself, its message
# tool and the build step that appends and stamps the shipped message.

add_library(promoscreen_text_block STATIC text_block.cpp integrity.cpp message_text.cpp)
target_include_directories(promoscreen_text_block PUBLIC ${PROJECT_SOURCE_DIR})

add_executable(promoscreen_text_block_tests
  tests/test_text_block_elf.cpp
  tests/test_text_block_integrity.cpp
  tests/test_text_block_reader.cpp
  tests/test_message_text.cpp)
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

# Appends the shipped message to a freshly linked promoscreen and stamps its checksum.
# Reading a promoscreen and a message file, for the tools.
add_library(promoscreen_tool_files STATIC tool_files.cpp)
target_link_libraries(promoscreen_tool_files PUBLIC promoscreen_text_block promoscreen_message_encoding
                      platform_intro_system)

add_executable(promoscreen-stamp stamp_main.cpp)
target_link_libraries(promoscreen-stamp PRIVATE promoscreen_tool_files)

add_executable(promoscreen-message message_main.cpp)
target_link_libraries(promoscreen-message PRIVATE promoscreen_tool_files promoscreen_stored_message)

set(PROMOSCREEN_MESSAGE ${CMAKE_CURRENT_SOURCE_DIR}/message.txt)
add_executable(promoscreen main.cpp)
target_link_libraries(promoscreen PRIVATE
  promoscreen_steps promoscreen_text_block platform_sdl_display platform_intro_system)
# The file is final once stamped: no RPATH in it, so that installing copies it unchanged.
set_target_properties(promoscreen PROPERTIES
  SKIP_BUILD_RPATH ON
  BUILD_WITH_INSTALL_RPATH ON
  INSTALL_RPATH ""
  LINK_DEPENDS ${PROMOSCREEN_MESSAGE})
add_dependencies(promoscreen promoscreen-stamp)
add_custom_command(TARGET promoscreen POST_BUILD
  COMMAND promoscreen-stamp $<TARGET_FILE:promoscreen> ${PROMOSCREEN_MESSAGE}
  COMMENT "Appending the message block to promoscreen and stamping its checksum"
  VERBATIM)
install(TARGETS promoscreen promoscreen-message)
