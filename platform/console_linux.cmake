# kalendix's console model and its Linux backends (DOS services, terminal, speaker).

# The portable 80x25 console model: no system calls.
add_library(platform_console STATIC console.cpp)
target_include_directories(platform_console PUBLIC ${PROJECT_SOURCE_DIR})
