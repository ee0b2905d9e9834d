# promoscreen's state, run sequence and steps; the headless renderer; their tests and benchmark.
add_library(promoscreen_steps STATIC
  run_sequence.cpp
  palette.cpp
  raster_bars.cpp
  text_drawing.cpp
  scroller.cpp
  display_options.cpp)
target_include_directories(promoscreen_steps PUBLIC ${PROJECT_SOURCE_DIR})
target_link_libraries(promoscreen_steps PUBLIC platform_vga promoscreen_text_block)

add_executable(promoscreen-render render_main.cpp render_options.cpp)
target_link_libraries(promoscreen-render PRIVATE promoscreen_steps promoscreen_tool_files platform_png)
install(TARGETS promoscreen-render)

add_executable(promoscreen_unit_tests
  tests/test_palette.cpp
  tests/test_raster_bars.cpp
  tests/test_text_drawing.cpp
  tests/test_scroller.cpp
  tests/test_run_sequence.cpp
  tests/test_render_options.cpp
  tests/test_display_options.cpp
  ${PROJECT_SOURCE_DIR}/platform/tests/test_vga_primitives.cpp
  ${PROJECT_SOURCE_DIR}/platform/tests/test_vga_pixels.cpp
  ${PROJECT_SOURCE_DIR}/platform/tests/test_vga_font.cpp)
target_sources(promoscreen_unit_tests PRIVATE render_options.cpp)
target_link_libraries(promoscreen_unit_tests PRIVATE promoscreen_steps GTest::gtest_main)
gtest_discover_tests(promoscreen_unit_tests)

add_executable(promoscreen_picture_tests tests/test_pictures.cpp)
target_link_libraries(promoscreen_picture_tests PRIVATE PkgConfig::LIBPNG GTest::gtest_main)

if(BBS_BENCHMARKS)
  add_executable(promoscreen_benchmark tests/bench_frame.cpp)
  target_link_libraries(promoscreen_benchmark PRIVATE
    promoscreen_steps platform_display benchmark::benchmark_main)
endif()

# The run sequence and picture tests run the finished promoscreen (with its message block).
add_dependencies(promoscreen_unit_tests promoscreen)
target_compile_definitions(promoscreen_unit_tests PRIVATE PROMOSCREEN_EXE="$<TARGET_FILE:promoscreen>")
add_dependencies(promoscreen_picture_tests promoscreen promoscreen-render)
target_compile_definitions(promoscreen_picture_tests PRIVATE
  PROMOSCREEN_EXE="$<TARGET_FILE:promoscreen>"
  PROMOSCREEN_RENDER="$<TARGET_FILE:promoscreen-render>"
  PICTURE_WORK_DIR="${CMAKE_CURRENT_BINARY_DIR}/picture-tests")
gtest_discover_tests(promoscreen_picture_tests)
