# The JDK 17 that every Java part of the tree builds with and runs on: the bridge and its jar, the
# launcher's tests and benchmark, the Java tests. Set JDK_HOME to use another installation.
set(JDK_HOME /usr/lib/jvm/java-17-openjdk-amd64 CACHE PATH
    "JDK 17 that builds the Java parts and runs the Java tests")
set(JDK_JAVAC ${JDK_HOME}/bin/javac)
set(JDK_JAR ${JDK_HOME}/bin/jar)
set(JDK_JAVA ${JDK_HOME}/bin/java)
set(JUNIT_CONSOLE /usr/share/java/junit-platform-console-standalone.jar)

# Fails the configuration, naming what to install, when the JDK lacks a tool a part needs.
function(require_jdk)
    foreach(tool javac jar java)
        if(NOT EXISTS ${JDK_HOME}/bin/${tool})
            message(FATAL_ERROR "${JDK_HOME}/bin/${tool} is missing: install openjdk-17-jdk-headless "
                "(scripts/install-deps) or set JDK_HOME to a JDK 17")
        endif()
    endforeach()
endfunction()

# java_test_jar(TARGET JAR file SOURCES java... [DEPENDS target...] [COMMENT text]): Java tests
# compiled against quenta.jar and JUnit into a jar that the tree's build makes.
function(java_test_jar target)
    cmake_parse_arguments(ARG "" "JAR;COMMENT" "SOURCES;DEPENDS" ${ARGN})
    if(NOT EXISTS ${JUNIT_CONSOLE})
        message(FATAL_ERROR "${JUNIT_CONSOLE} is missing: install junit5 (scripts/install-deps)")
    endif()
    set(classes ${CMAKE_CURRENT_BINARY_DIR}/${target}-classes)
    add_custom_command(
        OUTPUT ${ARG_JAR}
        COMMAND ${CMAKE_COMMAND} -E rm -rf ${classes}
        COMMAND ${JDK_JAVAC} --release 17 -Xlint:all,-processing -Werror
            -encoding UTF-8 -cp ${QUENTA_JAR_FILE}:${JUNIT_CONSOLE} -d ${classes} ${ARG_SOURCES}
        COMMAND ${JDK_JAR} --create --file ${ARG_JAR} -C ${classes} .
        DEPENDS ${ARG_SOURCES} ${QUENTA_JAR_FILE}
        COMMENT "${ARG_COMMENT}"
        VERBATIM)
    add_custom_target(${target} ALL DEPENDS ${ARG_JAR} ${ARG_DEPENDS})
endfunction()

# add_session_junit_test(NAME SESSION target JAR file SELECT selector... [PROPERTIES -Dk=v...]
#     [WRAPPER command...] [ENVIRONMENT k=v...]): JUnit classes of a test jar, in a JVM that checks
# its JNI use, loaded with the bridge, inside a session (an X server, an accessibility bus) that
# the SESSION program starts for this test alone.
function(add_session_junit_test name)
    cmake_parse_arguments(ARG "" "SESSION;JAR" "SELECT;PROPERTIES;WRAPPER;ENVIRONMENT" ${ARGN})
    add_test(NAME ${name}
        COMMAND ${ARG_WRAPPER} $<TARGET_FILE:${ARG_SESSION}> ${JDK_JAVA} -Xcheck:jni
            -Djava.library.path=$<TARGET_FILE_DIR:quenta> ${ARG_PROPERTIES}
            -jar ${JUNIT_CONSOLE} --class-path ${QUENTA_JAR_FILE}:${ARG_JAR}
            ${ARG_SELECT} --fail-if-no-tests --disable-banner --details=tree)
    set_tests_properties(${name} PROPERTIES ENVIRONMENT "${ARG_ENVIRONMENT}" TIMEOUT 300)
endfunction()
