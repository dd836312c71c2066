# Helpers shared by every part of the tree.

# PARTS (a list of folders from the top, e.g. "platform/cf;src/native/quenta") limits the build to
# those folders, the folders above them and everything below them; empty means the whole tree.
set(PARTS "" CACHE STRING "Folders to build; empty builds everything")

function(part_is_selected path result)
    set(selected FALSE)
    if(NOT PARTS)
        set(selected TRUE)
    endif()
    foreach(part IN LISTS PARTS)
        string(FIND "${path}/" "${part}/" part_above)
        string(FIND "${part}/" "${path}/" path_above)
        if(part_above EQUAL 0 OR path_above EQUAL 0)
            set(selected TRUE)
        endif()
    endforeach()
    set(${result} ${selected} PARENT_SCOPE)
endfunction()

function(add_subdirectories_if_present)
    foreach(dir IN LISTS ARGN)
        file(RELATIVE_PATH path ${PROJECT_SOURCE_DIR} "${CMAKE_CURRENT_SOURCE_DIR}/${dir}")
        part_is_selected(${path} selected)
        if(selected AND EXISTS "${CMAKE_CURRENT_SOURCE_DIR}/${dir}/CMakeLists.txt")
            add_subdirectory(${dir})
        endif()
    endforeach()
endfunction()

# add_unit_test(NAME SOURCES... LIBS...): a GoogleTest executable registered with CTest.
function(add_unit_test name)
    cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
    add_executable(${name} ${ARG_SOURCES})
    target_link_libraries(${name} PRIVATE ${ARG_LIBS} testing::support GTest::gtest GTest::gmock GTest::gtest_main)
    # Parameterized cases keep their index or given name: a printed parameter (raw bytes of a
    # struct, a whole error message) makes test names that change between builds.
    gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 NO_PRETTY_VALUES)
endfunction()

# add_app_resources(TARGET): an app's main bundle. Resources/ of the calling folder is copied
# next to the executable as "Resources" (a build tree runs from there) and installed as
# share/TARGET, where the installed executable looks for it.
function(add_app_resources target)
    file(GLOB_RECURSE resource_files CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/Resources/*)
    set(stamp ${CMAKE_CURRENT_BINARY_DIR}/resources.stamp)
    # A file added or removed may carry a time older than the stamp (a checkout, an unpacked
    # archive); the list of names changes all the same and brings the copy up to date.
    set(manifest ${CMAKE_CURRENT_BINARY_DIR}/resources.list)
    string(JOIN "\n" manifest_text ${resource_files})
    set(manifest_before "")
    if(EXISTS ${manifest})
        file(READ ${manifest} manifest_before)
    endif()
    if(NOT manifest_text STREQUAL manifest_before)
        file(WRITE ${manifest} "${manifest_text}")
    endif()
    add_custom_command(OUTPUT ${stamp}
        COMMAND ${CMAKE_COMMAND} -E remove_directory ${CMAKE_CURRENT_BINARY_DIR}/Resources
        COMMAND ${CMAKE_COMMAND} -E copy_directory ${CMAKE_CURRENT_SOURCE_DIR}/Resources
                ${CMAKE_CURRENT_BINARY_DIR}/Resources
        COMMAND ${CMAKE_COMMAND} -E touch ${stamp}
        DEPENDS ${resource_files} ${manifest}
        COMMENT "Copying the resources of ${target}")
    add_custom_target(${target}_resources DEPENDS ${stamp})
    add_dependencies(${target} ${target}_resources)
    install(DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR}/Resources/ DESTINATION ${CMAKE_INSTALL_DATADIR}/${target}
        COMPONENT ${target})
endfunction()

# use_scalable_allocator(TARGET): the program allocates through jemalloc. glibc's allocator slows
# down as a large catalogue fills the heap: with 10,000 vehicles a tap on a row took twice as long
# as with 10, while jemalloc keeps it flat and opens windows faster. Sanitizer builds keep their
# own allocator.
function(use_scalable_allocator target)
    if(BUILD_FUZZERS)
        return()
    endif()
    if(NOT TARGET PkgConfig::JEMALLOC)
        pkg_check_modules(JEMALLOC REQUIRED IMPORTED_TARGET GLOBAL jemalloc)
    endif()
    target_link_libraries(${target} PRIVATE PkgConfig::JEMALLOC)
endfunction()

# add_benchmark(NAME SOURCES... LIBS... [ARGS...]): built and run only by `make bench`.
function(add_benchmark name)
    cmake_parse_arguments(ARG "" "" "SOURCES;LIBS;ARGS" ${ARGN})
    add_executable(${name} EXCLUDE_FROM_ALL ${ARG_SOURCES})
    target_link_libraries(${name} PRIVATE ${ARG_LIBS} testing::support)
    add_custom_target(run-${name} COMMAND ${name} ${ARG_ARGS} USES_TERMINAL
        WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR})
    add_dependencies(bench run-${name})
endfunction()

# add_fuzz_target(NAME SOURCES... LIBS... [CORPUS dir]): libFuzzer under ASan and UBSan, run by `make fuzz`.
function(add_fuzz_target name)
    if(NOT BUILD_FUZZERS)
        return()
    endif()
    cmake_parse_arguments(ARG "" "CORPUS" "SOURCES;LIBS" ${ARGN})
    add_executable(${name} ${ARG_SOURCES})
    target_link_options(${name} PRIVATE -fsanitize=fuzzer)
    target_link_libraries(${name} PRIVATE ${ARG_LIBS})
    set(corpus ${CMAKE_CURRENT_BINARY_DIR}/${name}-corpus)
    set(seeds "")
    if(ARG_CORPUS)
        set(seeds ${ARG_CORPUS})
    endif()
    add_custom_target(run-${name}
        COMMAND ${CMAKE_COMMAND} -E make_directory ${corpus}
        # The time limit is read when the fuzzer starts, so `make fuzz FUZZ_SECONDS=N` needs no reconfigure.
        COMMAND sh -c "exec \"\$0\" -max_total_time=\${FUZZ_SECONDS:-60} -print_final_stats=1 \"\$@\""
            $<TARGET_FILE:${name}> ${corpus} ${seeds}
        USES_TERMINAL VERBATIM)
    add_dependencies(fuzz run-${name})
endfunction()
