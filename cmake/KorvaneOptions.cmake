# Shared compile settings: C++20 and warnings travel with the INTERFACE target
# korvane_options; sanitizers are switched on for the whole tree by one cache option.

set(CMAKE_EXPORT_COMPILE_COMMANDS ON)
if(NOT CMAKE_BUILD_TYPE AND NOT CMAKE_CONFIGURATION_TYPES)
    set(CMAKE_BUILD_TYPE RelWithDebInfo CACHE STRING "Build type" FORCE)
endif()

set(KORVANE_SANITIZE "" CACHE STRING
    "Sanitizers for the whole build: empty, 'address' (ASan + UBSan) or 'thread' (TSan)")
set_property(CACHE KORVANE_SANITIZE PROPERTY STRINGS "" address thread)

if(KORVANE_SANITIZE STREQUAL "address")
    add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer
                        -fno-sanitize-recover=undefined)
    add_link_options(-fsanitize=address,undefined)
elseif(KORVANE_SANITIZE STREQUAL "thread")
    add_compile_options(-fsanitize=thread -fno-omit-frame-pointer)
    add_link_options(-fsanitize=thread)
elseif(NOT KORVANE_SANITIZE STREQUAL "")
    message(FATAL_ERROR "KORVANE_SANITIZE must be empty, 'address' or 'thread'")
endif()

find_package(Threads REQUIRED)

add_library(korvane_options INTERFACE)
target_compile_features(korvane_options INTERFACE cxx_std_20)
target_compile_options(korvane_options INTERFACE -Wall -Wextra -Wpedantic -Wshadow)
target_link_libraries(korvane_options INTERFACE Threads::Threads)
