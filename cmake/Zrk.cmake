include(GNUInstallDirs)

# Installed names: ZRK::<library name without "zrk_">, except where listed here.
set(ZRK_EXPORT_NAME_zrk_images png)

# zrk_library(NAME SOURCES... [LIBS ...] [PRIVATE_HEADERS ...]) - a static library rooted at
# src/ for includes.  It is installed with the headers of its folder (all but PRIVATE_HEADERS)
# under include/zrk/<folder below src>/, so "#include "<folder>/<Header>.h"" works the same
# inside and outside the tree, and exported as ZRK::<name>.
function(zrk_library name)
  cmake_parse_arguments(A "" "" "SOURCES;LIBS;PRIVATE_HEADERS" ${ARGN})
  add_library(${name} STATIC ${A_SOURCES})
  target_include_directories(${name} PUBLIC $<BUILD_INTERFACE:${PROJECT_SOURCE_DIR}/src>
                                            $<INSTALL_INTERFACE:${CMAKE_INSTALL_INCLUDEDIR}/zrk>)
  target_link_libraries(${name} PUBLIC ${A_LIBS})
  if(ZRK_SANITIZE)
    # Programs linking a sanitized library need the sanitizer runtimes too.
    target_link_options(${name} INTERFACE ${ZRK_SANITIZE_LINK_FLAGS})
  endif()

  string(REGEX REPLACE "^zrk_" "" export ${name})
  if(DEFINED ZRK_EXPORT_NAME_${name})
    set(export ${ZRK_EXPORT_NAME_${name}})
  endif()
  set_target_properties(${name} PROPERTIES EXPORT_NAME ${export})
  add_library(ZRK::${export} ALIAS ${name})
  install(TARGETS ${name} EXPORT ZRKTargets ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR})

  file(RELATIVE_PATH folder ${PROJECT_SOURCE_DIR}/src ${CMAKE_CURRENT_SOURCE_DIR})
  get_property(done GLOBAL PROPERTY ZRK_HEADER_FOLDERS)
  if(NOT folder IN_LIST done) # a folder with two libraries installs its headers once
    file(GLOB headers RELATIVE ${CMAKE_CURRENT_SOURCE_DIR} CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
    if(A_PRIVATE_HEADERS)
      list(REMOVE_ITEM headers ${A_PRIVATE_HEADERS})
    endif()
    if(headers)
      install(FILES ${headers} DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/zrk/${folder})
    endif()
    set_property(GLOBAL APPEND PROPERTY ZRK_HEADER_FOLDERS ${folder})
  endif()
  set_property(GLOBAL APPEND PROPERTY ZRK_LIBRARIES ${name})
  if(folder MATCHES "^platform/")
    set_property(GLOBAL APPEND PROPERTY ZRK_PLATFORM_LIBRARIES ${name})
  endif()
endfunction()

# zrk_test(NAME SOURCES... LIBS ...) - one GoogleTest executable registered with ctest.
function(zrk_test name)
  cmake_parse_arguments(A "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${A_SOURCES})
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/src ${PROJECT_SOURCE_DIR}/tests)
  target_link_libraries(${name} PRIVATE ${A_LIBS} GTest::gtest GTest::gtest_main)
  # Family libraries name the widget units plainly while zrk_widgets links them whole; one
  # program may see both, so the whole archive wins everywhere.
  set_property(TARGET ${name} PROPERTY LINK_LIBRARY_OVERRIDE_zrk_widget_units WHOLE_ARCHIVE)
  target_compile_definitions(${name} PRIVATE ZRK_SOURCE_DIR="${PROJECT_SOURCE_DIR}"
                                             ZRK_TESTDATA_DIR="${PROJECT_SOURCE_DIR}/../shared/testdata")
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 PROPERTIES TIMEOUT 300)
endfunction()

# zrk_fuzz_target(NAME SOURCES... LIBS ... CORPUS DIR) - a libFuzzer target exporting
# LLVMFuzzerTestOneInput.  In fuzz builds it links libFuzzer; in test builds it links a
# replay main and ctest runs it over every file of the corpus folder.
function(zrk_fuzz_target name)
  cmake_parse_arguments(A "" "CORPUS" "SOURCES;LIBS" ${ARGN})
  if(ZRK_FUZZ)
    add_executable(${name} ${A_SOURCES})
    target_link_options(${name} PRIVATE -fsanitize=fuzzer)
  elseif(ZRK_TESTS)
    add_executable(${name} ${A_SOURCES} ${PROJECT_SOURCE_DIR}/fuzz/ReplayMain.cpp)
    add_test(NAME ${name}.corpus COMMAND ${name} ${A_CORPUS})
    set_tests_properties(${name}.corpus PROPERTIES TIMEOUT 600)
  else()
    return()
  endif()
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/src)
  target_link_libraries(${name} PRIVATE ${A_LIBS})
endfunction()

# Adds every subfolder of DIR that has a CMakeLists.txt.
function(zrk_add_subfolders dir)
  file(GLOB children LIST_DIRECTORIES true ${dir}/*)
  foreach(child IN LISTS children)
    if(IS_DIRECTORY ${child} AND EXISTS ${child}/CMakeLists.txt)
      add_subdirectory(${child})
    endif()
  endforeach()
endfunction()
