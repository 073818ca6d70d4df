# Helpers shared by the subsystem folders.
#
# Every library and test suite exists in a plain variant and, with ZOREVIK_SANITIZE, in a variant
# built with AddressSanitizer and UndefinedBehaviorSanitizer (suffix _san), so one CTest run checks
# both.

set(ZOREVIK_VARIANTS "plain")
if(ZOREVIK_SANITIZE)
  list(APPEND ZOREVIK_VARIANTS "san")
endif()
# With ZOREVIK_TSAN the libraries also exist built with ThreadSanitizer (suffix _tsan), for the
# test suites that run the month grid's drawing thread (zorevik_test_suite ... TSAN). Not in the
# fuzzing build: it instruments everything with AddressSanitizer, which ThreadSanitizer cannot
# join.
set(ZOREVIK_WITH_TSAN ${ZOREVIK_TSAN})
if(ZOREVIK_FUZZ)
  set(ZOREVIK_WITH_TSAN OFF)
endif()
set(ZOREVIK_LIBRARY_VARIANTS ${ZOREVIK_VARIANTS})
if(ZOREVIK_WITH_TSAN)
  list(APPEND ZOREVIK_LIBRARY_VARIANTS "tsan")
endif()

set(ZOREVIK_WARNINGS -Wall -Wextra -Werror)
# GCC 12 at -O3 reports std::string concatenations as overlapping copies (GCC bug 105651); the
# warning stays visible but does not fail the build.
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
  list(APPEND ZOREVIK_WARNINGS -Wno-error=restrict)
endif()
set(ZOREVIK_SAN_FLAGS -fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
set(ZOREVIK_TSAN_FLAGS -fsanitize=thread -fno-omit-frame-pointer)

# The suffix of a variant's targets: "" for plain, "_san" for the sanitized one.
function(zorevik_suffix variant out)
  if(variant STREQUAL "san")
    set(${out} "_san" PARENT_SCOPE)
  elseif(variant STREQUAL "tsan")
    set(${out} "_tsan" PARENT_SCOPE)
  else()
    set(${out} "" PARENT_SCOPE)
  endif()
endfunction()

function(zorevik_apply_variant target variant)
  target_compile_options(${target} PRIVATE ${ZOREVIK_WARNINGS})
  if(variant STREQUAL "san")
    target_compile_options(${target} PRIVATE ${ZOREVIK_SAN_FLAGS})
    target_link_options(${target} PUBLIC ${ZOREVIK_SAN_FLAGS})
  elseif(variant STREQUAL "tsan")
    target_compile_options(${target} PRIVATE ${ZOREVIK_TSAN_FLAGS})
    target_link_options(${target} PUBLIC ${ZOREVIK_TSAN_FLAGS})
  endif()
endfunction()

# zorevik_library(<name> [SUBDIRS folders...] [SOURCES files...] [DEPS other zorevik libraries]
#                 [LIBS external targets])
# Builds zorevik_<name> (and zorevik_<name>_san) from the given sources, or from every .cpp and .h
# of the listed subfolders of the calling folder, or of the calling folder itself when neither is
# given.
function(zorevik_library name)
  cmake_parse_arguments(ARG "" "" "SUBDIRS;SOURCES;DEPS;LIBS" ${ARGN})
  if(ARG_SOURCES)
    set(srcs ${ARG_SOURCES})
  elseif(ARG_SUBDIRS)
    set(srcs "")
    foreach(sub ${ARG_SUBDIRS})
      file(GLOB sub_srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${sub}/*.cpp
                                           ${CMAKE_CURRENT_SOURCE_DIR}/${sub}/*.h)
      list(APPEND srcs ${sub_srcs})
    endforeach()
  else()
    file(GLOB srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
  endif()
  foreach(variant ${ZOREVIK_LIBRARY_VARIANTS})
    zorevik_suffix(${variant} sfx)
    set(target zorevik_${name}${sfx})
    add_library(${target} STATIC ${srcs})
    target_include_directories(${target} PUBLIC ${PROJECT_SOURCE_DIR})
    zorevik_apply_variant(${target} ${variant})
    foreach(dep ${ARG_DEPS})
      target_link_libraries(${target} PUBLIC zorevik_${dep}${sfx})
    endforeach()
    target_link_libraries(${target} PUBLIC ${ARG_LIBS})
  endforeach()
endfunction()

# zorevik_test_suite(<name> [DEPS ...] [LIBS ...] [QT_MAIN] [TSAN] [LABELS ...] [ENV ...])
# One GoogleTest program per subsystem from every .cpp of tests/<name>/ and its subfolders,
# registered with CTest in each variant. QT_MAIN links a main() that creates a QApplication on the
# offscreen platform. TSAN adds the ThreadSanitizer variant (with ZOREVIK_TSAN), for suites that
# run the drawing thread; its reports fail the run, Qt's own ones are suppressed
# (tests/support/tsan.supp).
function(zorevik_test_suite name)
  cmake_parse_arguments(ARG "QT_MAIN;TSAN" "" "DEPS;LIBS;LABELS;ENV" ${ARGN})
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${name}/*.cpp)
  set(variants ${ZOREVIK_VARIANTS})
  if(ARG_TSAN AND ZOREVIK_WITH_TSAN)
    list(APPEND variants "tsan")
  endif()
  foreach(variant ${variants})
    zorevik_suffix(${variant} sfx)
    set(target ${name}_tests${sfx})
    add_executable(${target} ${srcs})
    zorevik_apply_variant(${target} ${variant})
    target_include_directories(${target} PRIVATE ${CMAKE_CURRENT_SOURCE_DIR})
    foreach(dep ${ARG_DEPS})
      target_link_libraries(${target} PRIVATE zorevik_${dep}${sfx})
    endforeach()
    if(ARG_QT_MAIN)
      target_sources(${target} PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/support/qt_test_main.cpp)
      target_link_libraries(${target} PRIVATE GTest::gtest GTest::gmock Qt6::Widgets Qt6::Test ${ARG_LIBS})
    else()
      target_link_libraries(${target} PRIVATE GTest::gtest_main GTest::gmock ${ARG_LIBS})
    endif()
    add_test(NAME ${target} COMMAND ${target})
    set(env "QT_QPA_PLATFORM=offscreen" ${ARG_ENV})
    if(variant STREQUAL "san")
      list(APPEND env "ASAN_OPTIONS=detect_leaks=1:abort_on_error=0"
                      "LSAN_OPTIONS=suppressions=${CMAKE_CURRENT_SOURCE_DIR}/support/lsan.supp"
                      "UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1")
    elseif(variant STREQUAL "tsan")
      list(APPEND env "TSAN_OPTIONS=suppressions=${CMAKE_CURRENT_SOURCE_DIR}/support/tsan.supp:second_deadlock_stack=1:history_size=4")
    endif()
    set_tests_properties(${target} PROPERTIES LABELS "${name};${variant};${ARG_LABELS}"
                         ENVIRONMENT "${env}")
  endforeach()
endfunction()

# zorevik_benchmark(<source> [DEPS ...] [LIBS ...]): one Google Benchmark program per file.
function(zorevik_benchmark src)
  cmake_parse_arguments(ARG "" "" "DEPS;LIBS" ${ARGN})
  get_filename_component(stem ${src} NAME_WE)
  set(target bench_${stem})
  add_executable(${target} ${src})
  zorevik_apply_variant(${target} plain)
  foreach(dep ${ARG_DEPS})
    target_link_libraries(${target} PRIVATE zorevik_${dep})
  endforeach()
  target_link_libraries(${target} PRIVATE benchmark::benchmark benchmark::benchmark_main ${ARG_LIBS})
endfunction()
