# promoscreen's Linux services: files and console, and the SDL2 window that shows the VGA.
add_library(platform_intro_system STATIC i_intro_system.cpp)
target_include_directories(platform_intro_system PUBLIC ${PROJECT_SOURCE_DIR})
target_link_libraries(platform_intro_system PRIVATE platform_posix_io)

pkg_check_modules(SDL2 REQUIRED IMPORTED_TARGET sdl2)
add_library(platform_sdl_display STATIC i_sdl_display.cpp vga/i_interrupt_key.cpp)
target_include_directories(platform_sdl_display PUBLIC ${PROJECT_SOURCE_DIR})
target_link_libraries(platform_sdl_display PUBLIC platform_vga platform_display PRIVATE PkgConfig::SDL2)

add_executable(platform_retrace_clock_tests tests/retrace_clock_test.cpp)
target_link_libraries(platform_retrace_clock_tests PRIVATE platform_sdl_display GTest::gtest_main)
gtest_discover_tests(platform_retrace_clock_tests)
