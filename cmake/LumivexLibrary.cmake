# lumivex_library(<name> [DEPENDS <libs>...])
# One library per source folder. Its sources are the folder's .cpp and .h
# files; a folder that has no sources yet is an interface library, so the
# dependency order stands from the start. Each is built position-independent,
# so that any of them may go into a module.
function(lumivex_library name)
  cmake_parse_arguments(ARG "" "" "DEPENDS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS
       ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h
       ${CMAKE_CURRENT_SOURCE_DIR}/*.qrc)
  list(FILTER sources INCLUDE REGEX "\\.cpp$")
  if(sources)
    file(GLOB all CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp
         ${CMAKE_CURRENT_SOURCE_DIR}/*.h ${CMAKE_CURRENT_SOURCE_DIR}/*.qrc)
    add_library(${name} STATIC ${all})
    set_target_properties(${name} PROPERTIES POSITION_INDEPENDENT_CODE ON)
    target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR}/src)
    target_link_libraries(${name} PUBLIC ${ARG_DEPENDS})
  else()
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${CMAKE_SOURCE_DIR}/src)
    target_link_libraries(${name} INTERFACE ${ARG_DEPENDS})
  endif()
endfunction()

# lumivex_module(<name> <source> <library>)
# A module the program loads on first use, built into the program's folder
# from source (which exports its entry function) and library, and the
# libraries under it; it shows only its entry function.
function(lumivex_module name source library)
  add_library(${name} MODULE ${source})
  target_link_libraries(${name} PRIVATE ${library})
  target_link_options(${name} PRIVATE -Wl,--exclude-libs,ALL)
  set_target_properties(${name} PROPERTIES PREFIX "" CXX_VISIBILITY_PRESET hidden
                        LIBRARY_OUTPUT_DIRECTORY ${LUMIVEX_PROGRAM_DIR})
endfunction()

# Sets result to whether one of libs is lib or links it, directly or through
# the libraries under it.
function(lumivex_links_library result lib)
  set(queue ${ARGN})
  set(seen "")
  set(found FALSE)
  while(queue)
    list(POP_FRONT queue current)
    if(current STREQUAL lib)
      set(found TRUE)
      break()
    endif()
    if(current IN_LIST seen OR NOT TARGET ${current})
      continue()
    endif()
    list(APPEND seen ${current})
    get_target_property(links ${current} INTERFACE_LINK_LIBRARIES)
    if(links)
      list(APPEND queue ${links})
    endif()
  endwhile()
  set(${result} ${found} PARENT_SCOPE)
endfunction()

# lumivex_test(<name> [DEPENDS <libs>...] [REAL_DISPLAY])
# One test program per test folder, from the folder's .cpp files and the
# shared test main; its cases are found by GoogleTest discovery. They run
# on the offscreen platform, or with REAL_DISPLAY each on an X server of its
# own (tests/display/run-on-display).
function(lumivex_test name)
  cmake_parse_arguments(ARG "REAL_DISPLAY" "" "DEPENDS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp
       ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
  if(NOT sources MATCHES "\\.cpp")
    return() # no tests in this folder yet
  endif()
  add_executable(${name} ${sources})
  if(LUMIVEX_SANITIZE)
    target_sources(${name} PRIVATE ${CMAKE_SOURCE_DIR}/tests/support/sanitizer/SanitizerDefaults.cpp)
    target_compile_definitions(${name} PRIVATE
      LUMIVEX_SANITIZER_DIR="${CMAKE_SOURCE_DIR}/scripts/sanitizer")
  endif()
  target_link_libraries(${name} PRIVATE lumivex_test_support ${ARG_DEPENDS})
  # A program that decodes pictures links the image library and hands it
  # over; on a real display the composed program loads the module, as
  # shipped.
  lumivex_links_library(decodes lumivex_components_pictures ${ARG_DEPENDS})
  if(decodes AND NOT ARG_REAL_DISPLAY)
    target_link_libraries(${name} PRIVATE lumivex_imagelib_linked)
  endif()
  if(ARG_REAL_DISPLAY)
    set_target_properties(${name} PROPERTIES CROSSCOMPILING_EMULATOR
                          ${CMAKE_SOURCE_DIR}/tests/display/run-on-display)
    gtest_discover_tests(${name}
      DISCOVERY_MODE PRE_TEST
      DISCOVERY_TIMEOUT 60
      PROPERTIES TIMEOUT 300)
  else()
    gtest_discover_tests(${name}
      DISCOVERY_TIMEOUT 60
      PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen"
                 TIMEOUT 120)
  endif()
endfunction()
