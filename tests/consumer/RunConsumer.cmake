# SPDX-License-Identifier: MIT
# Installs the build ZRK_BUILD_DIR into WORK_DIR/prefix, checks the layout, builds the
# consumer project in SOURCE_DIR against it (CMake package) and runs its programs, then
# builds the XML reader once more with flags from pkg-config only.
#   cmake -DZRK_BUILD_DIR=... -DSOURCE_DIR=... -DWORK_DIR=... -DGENERATOR=... -DCXX=...
#         [-DLAUNCHER=...] [-DBUILD_TYPE=...] [-DCXX_FLAGS=...] -P RunConsumer.cmake
# CXX_FLAGS carries the library's sanitizer flags, so both sides are built alike.
cmake_minimum_required(VERSION 3.25)

function(run what)
  execute_process(COMMAND ${ARGN} RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "${what} failed (${rc}):\n${out}\n${err}")
  endif()
  set(out "${out}" PARENT_SCOPE)
endfunction()

function(expect_equal what got want)
  if(NOT got STREQUAL want)
    message(FATAL_ERROR "${what}:\n--- got\n${got}--- wanted\n${want}---")
  endif()
endfunction()

set(prefix ${WORK_DIR}/prefix)
file(REMOVE_RECURSE ${prefix} ${WORK_DIR}/pc)
file(MAKE_DIRECTORY ${WORK_DIR}/pc)
run("cmake --install" ${CMAKE_COMMAND} --install ${ZRK_BUILD_DIR} --prefix ${prefix})

# Layout: headers mirror the source folders; private headers stay behind.
foreach(f include/zrk/platform/core/Types.h include/zrk/xml/ZRKXmlDocument.h include/zrk/services/ZRKIniCtrl.h
          include/zrk/images/ZRKPNGObject.h bin/zrktool)
  if(NOT EXISTS ${prefix}/${f})
    message(FATAL_ERROR "not installed: ${f}")
  endif()
endforeach()
file(GLOB_RECURSE config ${prefix}/*/ZRKConfig.cmake)
file(GLOB_RECURSE pc ${prefix}/*/zrk.pc)
file(GLOB_RECURSE private ${prefix}/include/*Internal.h ${prefix}/include/*.cpp)
if(NOT config OR NOT pc OR private)
  message(FATAL_ERROR "package files: config '${config}', pc '${pc}', private files '${private}'")
endif()

# The CMake package.
list(JOIN CXX_FLAGS " " flags)
set(build ${WORK_DIR}/build)
run("configuring the consumer" ${CMAKE_COMMAND} -S ${SOURCE_DIR} -B ${build} -G ${GENERATOR}
    -DCMAKE_PREFIX_PATH=${prefix} -DCMAKE_FIND_USE_PACKAGE_REGISTRY=OFF -DCMAKE_CXX_COMPILER=${CXX}
    -DCMAKE_CXX_COMPILER_LAUNCHER=${LAUNCHER} -DCMAKE_BUILD_TYPE=${BUILD_TYPE} "-DCMAKE_CXX_FLAGS=${flags}")
run("building the consumer" ${CMAKE_COMMAND} --build ${build})

run("form_shot" ${build}/form_shot ${WORK_DIR}/shot.png)
run("zrktool png info" ${prefix}/bin/zrktool png info ${WORK_DIR}/shot.png)
if(NOT out MATCHES ": 160 x 90,")
  message(FATAL_ERROR "the screenshot is not the form's 160 x 90 client area:\n${out}")
endif()

set(xml_want "settings\n  name: Café & bar\n  size: 12\n  note: <raw> text\n")
run("xml_read" ${build}/xml_read ${SOURCE_DIR}/sample.xml)
expect_equal("xml_read output" "${out}" "${xml_want}")

# pkg-config: the same reader built with nothing but the flags zrk.pc gives.
find_program(PKG_CONFIG pkg-config)
if(NOT PKG_CONFIG)
  message(STATUS "pkg-config not found: zrk.pc not tried")
  return()
endif()
get_filename_component(pc_dir ${pc} DIRECTORY)
set(ENV{PKG_CONFIG_PATH} "${pc_dir}:$ENV{PKG_CONFIG_PATH}")
run("pkg-config" ${PKG_CONFIG} --cflags --libs zrk)
string(STRIP "${out}" pc_flags)
separate_arguments(pc_flags UNIX_COMMAND "${pc_flags}")
separate_arguments(cxx_flags UNIX_COMMAND "${flags}")
run("building with pkg-config flags" ${LAUNCHER} ${CXX} -std=c++20 ${cxx_flags} ${SOURCE_DIR}/XmlRead.cpp -o
    ${WORK_DIR}/pc/xml_read ${pc_flags})
run("xml_read (pkg-config build)" ${WORK_DIR}/pc/xml_read ${SOURCE_DIR}/sample.xml)
expect_equal("xml_read output (pkg-config build)" "${out}" "${xml_want}")
