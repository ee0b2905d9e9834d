# kalendix's console model and its Linux backends (DOS services, terminal, speaker).
set(KALENDIX_PLATFORM_DIR ${CMAKE_CURRENT_LIST_DIR})

# The portable 80x25 console model: no system calls.
add_library(platform_console STATIC ${KALENDIX_PLATFORM_DIR}/console.cpp)
target_include_directories(platform_console PUBLIC ${KALENDIX_PLATFORM_DIR}/..)

# Code page 437: the character table the program carries, conversions and upper case; portable.
add_library(platform_cp437 STATIC
  ${KALENDIX_PLATFORM_DIR}/cp437.cpp
  ${KALENDIX_PLATFORM_DIR}/cp437/cp437_table.cpp)
target_include_directories(platform_cp437 PUBLIC ${KALENDIX_PLATFORM_DIR}/..)

# DOS path names, wildcards and the names of the error numbers: portable, shared by the Linux
# and the in-memory DOS.
add_library(platform_dos_path STATIC
  ${KALENDIX_PLATFORM_DIR}/dos_path.cpp
  ${KALENDIX_PLATFORM_DIR}/dos/dos_error_names.cpp)
target_include_directories(platform_dos_path PUBLIC ${KALENDIX_PLATFORM_DIR}/..)
target_link_libraries(platform_dos_path PUBLIC platform_cp437)

# The Linux backends: DOS services on the host file system, the terminal and the speaker.
add_library(platform_kalendix_linux STATIC)
target_sources(platform_kalendix_linux PRIVATE
  ${KALENDIX_PLATFORM_DIR}/console/i_kalendix_signals.cpp
  ${KALENDIX_PLATFORM_DIR}/error_mapping.cpp
  ${KALENDIX_PLATFORM_DIR}/screen_text.cpp
  ${KALENDIX_PLATFORM_DIR}/i_host_files.cpp
  ${KALENDIX_PLATFORM_DIR}/i_linux_dos.cpp
  ${KALENDIX_PLATFORM_DIR}/i_terminal.cpp
  ${KALENDIX_PLATFORM_DIR}/i_speaker.cpp)
target_link_libraries(platform_kalendix_linux PUBLIC platform_console platform_dos_path PRIVATE platform_posix_io)

add_executable(platform_kalendix_tests)
target_sources(platform_kalendix_tests PRIVATE
  ${KALENDIX_PLATFORM_DIR}/cp437/tests/cp437_table_test.cpp
  ${KALENDIX_PLATFORM_DIR}/tests/console_test.cpp
  ${KALENDIX_PLATFORM_DIR}/tests/cp437_test.cpp
  ${KALENDIX_PLATFORM_DIR}/tests/dos_path_test.cpp
  ${KALENDIX_PLATFORM_DIR}/tests/error_mapping_test.cpp
  ${KALENDIX_PLATFORM_DIR}/tests/linux_dos_test.cpp
  ${KALENDIX_PLATFORM_DIR}/tests/screen_text_test.cpp)
target_link_libraries(platform_kalendix_tests PRIVATE platform_kalendix_linux GTest::gtest_main)
gtest_discover_tests(platform_kalendix_tests DISCOVERY_TIMEOUT 30)
