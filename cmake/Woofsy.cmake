# Helpers shared by every target of the project.

function(woofsy_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic)
  if(WOOFSY_WARNINGS_AS_ERRORS)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
endfunction()

# Every object and program of the build, hardened as dpkg-buildflags hardens a
# Debian package with hardening=+all (lintian checks the package for it):
# libc's fortified functions where the compiler can see a buffer's size, a
# stack protector, and relocations that are made read-only and bound before
# main(). The position-independent executables that also asks for are
# Debian's compiler's default. Fortification needs the optimiser, so a Debug
# build goes without it.
macro(woofsy_hardening)
  add_compile_options(-fstack-protector-strong -Wformat -Werror=format-security
    "$<$<NOT:$<CONFIG:Debug>>:-U_FORTIFY_SOURCE>" "$<$<NOT:$<CONFIG:Debug>>:-D_FORTIFY_SOURCE=2>")
  add_link_options(LINKER:-z,relro LINKER:-z,now)
endmacro()

# woofsy_library(NAME [DEPS ...] [PRIVATE_DEPS ...])
# One static library per source folder. Its sources are the folder's .cpp files;
# its headers are reached by file name, and only by targets that link it, so a
# dependency the layering does not allow fails to compile.
function(woofsy_library name)
  cmake_parse_arguments(ARG "" "" "DEPS;PRIVATE_DEPS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  file(GLOB headers CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
  if(sources)
    add_library(${name} STATIC ${sources} ${headers})
    target_include_directories(${name} PUBLIC ${CMAKE_CURRENT_SOURCE_DIR})
    target_link_libraries(${name} PUBLIC ${ARG_DEPS} PRIVATE ${ARG_PRIVATE_DEPS})
    woofsy_warnings(${name})
  else()
    add_library(${name} INTERFACE ${headers})
    target_include_directories(${name} INTERFACE ${CMAKE_CURRENT_SOURCE_DIR})
    target_link_libraries(${name} INTERFACE ${ARG_DEPS} ${ARG_PRIVATE_DEPS})
  endif()
endfunction()

# The language every test runs in, whatever the machine's locale (see
# Translations.h: LANGUAGE comes first).
set(WOOFSY_TEST_LANGUAGE "LANGUAGE=en")

# woofsy_test(NAME LABEL label [DEPS ...])
# One GoogleTest executable per tested folder, every .cpp of the folder.
function(woofsy_test name)
  cmake_parse_arguments(ARG "" "LABEL" "DEPS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  add_executable(${name} ${sources})
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} woofsy_test_support GTest::gmock GTest::gtest_main)
  woofsy_warnings(${name})
  # The suite reads English texts: a German desktop must not translate them.
  gtest_discover_tests(${name}
    PROPERTIES LABELS ${ARG_LABEL} ENVIRONMENT "${WOOFSY_TEST_LANGUAGE}"
    DISCOVERY_TIMEOUT 60)
endfunction()
