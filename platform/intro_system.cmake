# promoscreen's Linux services: files and console, and the SDL2 window that shows the VGA.

# Reading a whole file through the intro's file services, up to a limit (portable).
add_library(platform_read_whole_file STATIC files/read_whole_file.cpp)
target_include_directories(platform_read_whole_file PUBLIC ${PROJECT_SOURCE_DIR})

# New files written beside their final name and renamed over it when whole.
add_library(platform_new_file STATIC files/i_new_file.cpp)
target_include_directories(platform_new_file PUBLIC ${PROJECT_SOURCE_DIR})
target_link_libraries(platform_new_file PRIVATE platform_posix_io)

add_library(platform_intro_system STATIC i_intro_system.cpp)
target_include_directories(platform_intro_system PUBLIC ${PROJECT_SOURCE_DIR})
target_link_libraries(platform_intro_system
  PUBLIC platform_read_whole_file PRIVATE platform_new_file platform_posix_io)

add_executable(platform_files_tests
  files/tests/new_file_test.cpp
  files/tests/tool_file_services_test.cpp)
target_link_libraries(platform_files_tests PRIVATE
  platform_new_file platform_intro_system platform_posix_io GTest::gtest_main)
gtest_discover_tests(platform_files_tests)

pkg_check_modules(SDL2 REQUIRED IMPORTED_TARGET sdl2)
add_library(platform_sdl_display STATIC i_sdl_display.cpp)
target_include_directories(platform_sdl_display PUBLIC ${PROJECT_SOURCE_DIR})
target_link_libraries(platform_sdl_display PUBLIC platform_vga PRIVATE PkgConfig::SDL2)

add_executable(platform_retrace_clock_tests tests/retrace_clock_test.cpp)
target_link_libraries(platform_retrace_clock_tests PRIVATE platform_sdl_display GTest::gtest_main)
gtest_discover_tests(platform_retrace_clock_tests)
