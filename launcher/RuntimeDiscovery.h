#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace ketrix {

// The major version of the JDK whose home the Java-home locator printed: the JAVA_VERSION of its
// release file when it has one, else read from the path ("…/jdk-21.0.1/…", "…/jdk1.8.0_202/…").
// The version text found is stored in versionText.
int jdkMajorVersion(const std::string& locatorOutput, std::optional<std::string>& versionText);

// The launcher library inside a runtime home: the first candidate that exists and is no folder.
std::optional<std::string> runtimeLibraryInHome(const std::string& home);

// A system runtime's launcher library: the plug-in JRE, then the JDK that the Java-home locator
// reports, each when its major version reaches the required one (at least 7).
std::optional<std::string> findJavaDylib(const std::optional<std::string>& version,
                                         bool jrePreferred, bool jdkPreferred, bool debugging);
std::optional<std::string> findJREDylib(int requiredVersion, bool debugging);
// The JDK named by JAVA_HOME when it is new enough, as Linux tools expect; otherwise the newest
// one the Java-home locator knows.
std::optional<std::string> findJDKDylib(int requiredVersion, bool debugging);
// The library of the runtime that JAVA_HOME names, when its major version reaches the required one.
std::optional<std::string> javaHomeDylib(int requiredVersion, bool debugging);

// The required major version for a "JVMVersion" text: its major version, but at least 7.
int requiredMajorVersion(const std::optional<std::string>& version);

} // namespace ketrix
