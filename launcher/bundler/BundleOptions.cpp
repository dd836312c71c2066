/*
 * Turns the command line of ketrix-bundle into a checked BundleOptions. parse hands the setter
 * table to the shared command line reader, which calls the matching setter for an option's value.
 * The setters only store what they get; check then looks at the result as a whole, so the order of
 * options on the command line does not matter to it. No file is opened or looked up at this stage.
 */
#include "launcher/bundler/BundleOptions.h"

#include <algorithm>
#include <string_view>
#include <utility>

namespace ketrix::bundler {

// Kept by hand beside the setter table: a new option needs a row there and a line here.
const char* const BundleOptions::usage =
    "usage: ketrix-bundle --name NAME --identifier ID --main-class CLASS --jar FILE [--jar "
    "FILE]...\n"
    "                     [--java-option OPTION]... [--argument ARGUMENT]... [--jvm-version V]\n"
    "                     [--runtime JAVA_HOME|jlink [--jdk JDK_HOME]] [--icon PNG]\n"
    "                     [--version TEXT] [--launcher DIR] --output DIR\n"
    "Makes an application bundle DIR (for example \"My App.app\") that ketrix starts, and a\n"
    "desktop entry ID.desktop next to it.\n"
    "  --name NAME           the name shown to users (CFBundleName)\n"
    "  --identifier ID       reverse-DNS identifier, e.g. org.example.myapp (CFBundleIdentifier)\n"
    "  --main-class CLASS    main class (or module/class), found in one of the jars\n"
    "  --jar FILE            a jar of the application, copied to Contents/Java\n"
    "  --java-option OPTION  a JVM option, e.g. -Xmx50% (JVMOptions)\n"
    "  --argument ARGUMENT   an argument for the application (JVMArguments)\n"
    "  --jvm-version V       lowest Java version when no runtime is bundled, e.g. 17+ "
    "(JVMVersion)\n"
    "  --runtime HOME        copy this Java runtime into Contents/PlugIns\n"
    "  --runtime jlink       make a runtime with only the modules the jars need (jdeps, jlink)\n"
    "  --jdk JDK_HOME        the JDK whose jdeps and jlink are used (default: $JAVA_HOME, else\n"
    "                        the newest installed JDK)\n"
    "  --icon PNG            the application's icon\n"
    "  --version TEXT        the application's version (default 1.0)\n"
    "  --launcher DIR        folder holding ketrix and java_home (default: the installed ones)\n"
    "  --output DIR          the bundle to make; it must not exist yet\n"
    "  --help                this text\n";

namespace {

// Each option takes one value; adding an option is adding a row.
const platform::foundation::OptionSetters<BundleOptions>& setters() {
    // Built on the first call and shared afterwards, so the returned reference stays valid. The
    // setters for --jar, --java-option and --argument append and keep the given order; the others
    // assign, so a second call replaces the earlier value.
    static const platform::foundation::OptionSetters<BundleOptions> table{
        {"--name", [](BundleOptions& o, std::string_view v) { o.name = v; }},
        {"--identifier", [](BundleOptions& o, std::string_view v) { o.identifier = v; }},
        {"--main-class", [](BundleOptions& o, std::string_view v) { o.mainClass = v; }},
        {"--jar", [](BundleOptions& o, std::string_view v) { o.jars.emplace_back(v); }},
        {"--java-option",
         [](BundleOptions& o, std::string_view v) { o.javaOptions.emplace_back(v); }},
        {"--argument", [](BundleOptions& o, std::string_view v) { o.arguments.emplace_back(v); }},
        {"--jvm-version", [](BundleOptions& o, std::string_view v) { o.jvmVersion = v; }},
        {"--runtime", [](BundleOptions& o, std::string_view v) { o.runtime = v; }},
        {"--jdk", [](BundleOptions& o, std::string_view v) { o.jdk = v; }},
        {"--icon", [](BundleOptions& o, std::string_view v) { o.icon = v; }},
        {"--version", [](BundleOptions& o, std::string_view v) { o.version = v; }},
        {"--launcher", [](BundleOptions& o, std::string_view v) { o.launcherFolder = v; }},
        {"--output", [](BundleOptions& o, std::string_view v) { o.output = v; }},
    };
    return table;
}

// Letters, digits, '-' and '.', in dot-separated parts: what a bundle identifier may hold, and
// safe as a file name and a preferences node.
bool isIdentifier(std::string_view text) {
    // The test for empty text must come first, because front and back need at least one character.
    // The others refuse ".a", "a." and "a..b", which would have an empty part.
    if (text.empty() || text.front() == '.' || text.back() == '.' ||
        text.find("..") != std::string_view::npos) {
        return false;
    }
    // Plain ASCII ranges keep the result independent of the locale. A slash is refused, so the
    // identifier plus ".png" or ".desktop" stays a single file name.
    return std::all_of(text.begin(), text.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
               c == '-' || c == '.';
    });
}

// The cast matters where char is signed: the UTF-8 bytes of "é", 0xC3 and 0xA9, would be negative
// there and count as below 0x20. 0x7f is the delete character.
bool hasControlCharacter(std::string_view text) {
    return std::any_of(text.begin(), text.end(),
                       [](char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7f; });
}

// Throws at the first problem, so the user sees one message at a time. Required options come
// first, in the order of the rows, and the later checks can rely on a non-empty identifier and
// name.
void check(const BundleOptions& options) {
    // Given means not empty: --name with an empty value is reported like a missing --name.
    const std::pair<const char*, bool> required[] = {
        {"--name", !options.name.empty()},
        {"--identifier", !options.identifier.empty()},
        {"--main-class", !options.mainClass.empty()},
        {"--jar", !options.jars.empty()},
        {"--output", !options.output.empty()},
    };
    for (const auto& [option, given] : required) {
        if (!given) {
            throw BundleOptions::UsageError(std::string(option) + " is required");
        }
    }
    if (!isIdentifier(options.identifier)) {
        throw BundleOptions::UsageError("--identifier '" + options.identifier +
                                        "' may hold only letters, digits, '-' and '.' between "
                                        "its parts, e.g. org.example.myapp");
    }
    // The name is written as one line of the desktop entry, whose escaping handles only
    // backslashes; a newline would end the value and start another line.
    if (hasControlCharacter(options.name)) {
        throw BundleOptions::UsageError("--name must not hold control characters such as newlines");
    }
    // An unset runtime compares unequal to "jlink", so --jdk without any --runtime is refused as
    // well.
    if (options.jdk && options.runtime != "jlink") {
        throw BundleOptions::UsageError("--jdk is used only with --runtime jlink");
    }
}

} // namespace

BundleOptions BundleOptions::parse(std::span<const char* const> arguments) {
    BundleOptions options;
    // The reader fills options in place; the returned word carries the help flag and any command
    // word.
    auto word = platform::foundation::readCommandLine(arguments, setters(), options);
    // Help is answered before check, so --help alone does not complain about required options. The
    // other fields may be incomplete then, and a caller has to look at help first.
    if (word.help) {
        options.help = true;
        return options;
    }
    // ketrix-bundle takes no command word.
    if (!word.command.empty()) {
        throw UsageError("unexpected argument '" + word.command + "'");
    }
    check(options);
    return options;
}

} // namespace ketrix::bundler
