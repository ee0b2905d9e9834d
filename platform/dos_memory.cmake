# The in-memory DOS and the silent console device and speaker, for tests and benchmarks.
add_library(platform_dos_memory STATIC ${CMAKE_CURRENT_LIST_DIR}/memory_dos.cpp)
target_include_directories(platform_dos_memory PUBLIC ${PROJECT_SOURCE_DIR})
target_link_libraries(platform_dos_memory PUBLIC platform_dos_path)
