# Debian packages, one per program: `make package` (or `cpack` in the build folder).
# dpkg-shlibdeps derives each package's library dependencies from its binaries; what is loaded at
# run time without being linked (a Java runtime) is named by hand.

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME velmora-suite)
set(CPACK_PACKAGE_VENDOR "Velmora developers")
set(CPACK_PACKAGE_CONTACT "Velmora developers <developers@velmora.example>")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
set(CPACK_DEBIAN_PACKAGE_RELEASE 1)
set(CPACK_STRIP_FILES ON)

set(java_runtime "default-jre-headless (>= 2:1.17) | java17-runtime-headless")

# component|package|section|summary
set(packages
    "velmora|velmora|misc|car configurator served to a browser on this computer"
    "tavello|tavello|misc|greeting demo app served to a browser on this computer"
    "ketrix|ketrix|java|launcher of Java application bundles, and ketrix-bundle to make them"
    "libquenta_java|libquenta-java|java|desktop accessibility bridge for Java (quenta.jar, libquenta)")
set(CPACK_COMPONENTS_ALL "")
foreach(entry IN LISTS packages)
    string(REPLACE "|" ";" fields "${entry}")
    list(GET fields 0 component)
    list(GET fields 1 package)
    list(GET fields 2 section)
    list(GET fields 3 summary)
    # A part left out of the build (PARTS) has nothing to install.
    get_cmake_property(installed_components COMPONENTS)
    if(NOT component IN_LIST installed_components)
        continue()
    endif()
    list(APPEND CPACK_COMPONENTS_ALL ${component})
    string(TOUPPER ${component} upper)
    set(CPACK_DEBIAN_${upper}_PACKAGE_NAME ${package})
    set(CPACK_DEBIAN_${upper}_PACKAGE_SECTION ${section})
    set(CPACK_COMPONENT_${upper}_DESCRIPTION "${summary}")
endforeach()

set(CPACK_DEBIAN_LIBQUENTA_JAVA_PACKAGE_DEPENDS "${java_runtime}")
set(CPACK_DEBIAN_KETRIX_PACKAGE_RECOMMENDS "${java_runtime}")
set(CPACK_DEBIAN_KETRIX_PACKAGE_SUGGESTS "openjdk-17-jdk-headless")

include(CPack)
