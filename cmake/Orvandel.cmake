# Shared helpers for the project's CMake files.

# GoogleTest from Debian's source package, built with the project's flags so
# the sanitizer and mingw builds use a matching copy.
macro(orv_setup_gtest)
  set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
  set(BUILD_GMOCK OFF CACHE BOOL "" FORCE)
  set(gtest_force_shared_crt ON CACHE BOOL "" FORCE)
  set(_orv_gtest_src /usr/src/googletest)
  add_subdirectory(${_orv_gtest_src} ${CMAKE_BINARY_DIR}/_googletest EXCLUDE_FROM_ALL)
  # Debian's copy is not warning-clean under every compiler; its warnings are not ours.
  foreach(t gtest gtest_main)
    if(TARGET ${t})
      target_compile_options(${t} PRIVATE -w)
    endif()
  endforeach()
endmacro()

# orv_add_test(NAME SOURCES ... LIBS ...)
# One GoogleTest program, with the shared main that ends on "N passed, N failed".
# Windows programs run through cmake/wine-test.sh, which checks that last line;
# in the native32 build the test is named NAME-i386-qemu.
function(orv_add_test name)
  cmake_parse_arguments(T "" "" "SOURCES;LIBS" ${ARGN})
  set(T_TARGET ${name})
  add_executable(${name} ${T_SOURCES} ${PROJECT_SOURCE_DIR}/tests/common/TestMain.cpp)
  target_link_libraries(${name} PRIVATE ${T_LIBS} gtest)
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR})
  if(WIN32)
    if(CMAKE_SIZEOF_VOID_P EQUAL 8)
      set(loader /usr/lib/wine/wine64)
    else()
      set(loader /usr/lib/wine/wine)
    endif()
    add_test(NAME ${name}
             COMMAND ${PROJECT_SOURCE_DIR}/cmake/wine-test.sh ${loader} $<TARGET_FILE:${name}>)
    # All Wine programs share one desktop: focus, capture, the foreground
    # window and the key state are global there, so a test that activates a
    # dialog or presses a key would disturb another's clicks.
    set_tests_properties(${name} PROPERTIES RESOURCE_LOCK wine_desktop)
  elseif(ORV_NATIVE32)
    # Run through CMAKE_CROSSCOMPILING_EMULATOR (cmake/qemu-test.sh); a
    # program it cannot start fails.
    set(name ${name}-i386-qemu)
    add_test(NAME ${name} COMMAND ${T_TARGET})
  else()
    add_test(NAME ${name} COMMAND ${name})
  endif()
  set_tests_properties(${name} PROPERTIES TIMEOUT 900)
endfunction()

# A static library of one source folder; the repository root is the include root.
function(orv_add_library name)
  add_library(${name} STATIC ${ARGN})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
endfunction()

# orv_add_plugin_module(TARGET NAME name PLATFORM_DIR dir PLATFORM_LIB lib WINDOWS_SUFFIX s
#                       LINUX_SUFFIX s LINUX_DIR dir SOURCES ... LIBS ...)
# A loadable module of one plug-in format: its sources with the format's
# dir/ModuleEntry.cpp, exporting exactly what dir/exports.def (Windows, in
# dist/) or dir/exports.map (Linux, in LINUX_DIR) names.
function(orv_add_plugin_module target)
  cmake_parse_arguments(M "" "NAME;PLATFORM_DIR;PLATFORM_LIB;WINDOWS_SUFFIX;LINUX_SUFFIX;LINUX_DIR" "SOURCES;LIBS" ${ARGN})
  add_library(${target} MODULE ${M_SOURCES} ${M_PLATFORM_DIR}/ModuleEntry.cpp)
  target_include_directories(${target} PRIVATE ${PROJECT_SOURCE_DIR})
  target_link_libraries(${target} PRIVATE ${M_LIBS} ${M_PLATFORM_LIB})
  set_target_properties(${target} PROPERTIES PREFIX "" OUTPUT_NAME ${M_NAME}
    CXX_VISIBILITY_PRESET hidden VISIBILITY_INLINES_HIDDEN ON)
  if(WIN32)
    target_sources(${target} PRIVATE ${M_PLATFORM_DIR}/exports.def)
    set_target_properties(${target} PROPERTIES SUFFIX ${M_WINDOWS_SUFFIX}
      LIBRARY_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/dist)
    if(CMAKE_SIZEOF_VOID_P EQUAL 4)
      # The .def names the undecorated entries; ld maps them to their @n forms.
      target_link_options(${target} PRIVATE -Wl,--enable-stdcall-fixup)
    endif()
  else()
    set_target_properties(${target} PROPERTIES SUFFIX ${M_LINUX_SUFFIX} LIBRARY_OUTPUT_DIRECTORY ${M_LINUX_DIR})
    target_link_options(${target} PRIVATE -Wl,--version-script=${M_PLATFORM_DIR}/exports.map)
    if(NOT ORV_SANITIZE AND NOT ORV_TSAN)
      target_link_options(${target} PRIVATE -Wl,--no-undefined)
    endif()
    set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS ${M_PLATFORM_DIR}/exports.map)
  endif()
endfunction()
