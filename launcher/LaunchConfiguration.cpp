/*
 * Assembles the argument vector that starts the Java runtime and prepares the process for it.
 * argumentVector() gathers entries from the information dictionary, the user's preferences and the
 * command line, splits and expands the configured ones, and joins everything in the order the
 * runtime needs: program name, system properties, options, main class, application arguments. On
 * the way it can write a preference and change environment variables, so calling it has effects
 * beyond its result. splitTerms() sorts argument entries into runtime options, the IPv6 flag and
 * application arguments.
 */
#include "launcher/LaunchConfiguration.h"

#include "launcher/Arguments.h"
#include "launcher/DefaultSettings.h"
#include "launcher/LauncherState.h"
#include "launcher/Log.h"
#include "launcher/MemoryOption.h"
#include "launcher/SpecialFolders.h"
#include "launcher/SystemProperties.h"
#include "platform/foundation/JavaPreferencesStore.h"

#include <cstdlib>

extern char** environ;

namespace ketrix {

namespace {

void append(std::vector<std::string>& to, const std::vector<std::string>& from) {
    to.insert(to.end(), from.begin(), from.end());
}

// Entries after placeholder expansion, without those that end up empty.
std::vector<std::string> expanded(const std::vector<std::string>& entries) {
    std::vector<std::string> result;
    for (const auto& entry : entries) {
        // An empty string left in the list would reach the runtime as an argument of its own.
        if (auto text = replacePlaceholders(entry); !text.empty()) {
            result.push_back(std::move(text));
        }
    }
    return result;
}

void storeWindowTabbingMode(const std::optional<std::string>& bundleIdentifier) {
    // Without an identifier there is no preferences domain to write to.
    if (!bundleIdentifier || bundleIdentifier->empty()) {
        return;
    }
    platform::foundation::JavaPreferencesStore defaults(*bundleIdentifier);
    // Rewriting an unchanged value would only cost a locked write on every launch.
    if (defaults.string("AppleWindowTabbingMode") != "manual") {
        defaults.setString("AppleWindowTabbingMode", "manual");
    }
}

} // namespace

LaunchConfiguration::LaunchConfiguration(const ApplicationBundle& bundle,
                                         const CommandLine& commandLine, std::string mainClassName)
    : bundle_(bundle), commandLine_(commandLine), mainClassName_(std::move(mainClassName)) {}

std::vector<std::string> LaunchConfiguration::argumentVector(const std::string& programName) {
    const auto& info = bundle_.infoDictionary();
    auto identifier = bundle_.bundleIdentifier();

    // The class path comes first: a missing Java folder ends the launch before any preference
    // is written.
    auto classPath = classPathProperty(info);
    auto configuredOptions = info.stringArray("JVMOptions").value_or(std::vector<std::string>{});
    auto defaultOptions = DefaultSettings(DefaultSettings::Kind::Options, identifier).values(info);
    storeWindowTabbingMode(identifier);
    auto configuredArguments =
        info.stringArray("JVMArguments").value_or(std::vector<std::string>{});
    auto defaultArguments =
        DefaultSettings(DefaultSettings::Kind::Arguments, identifier).values(info);

    specialFolders = collectSpecialFolders();
    auto properties = systemProperties(std::move(classPath));

    auto commandLineArguments =
        commandLine_.applicationArguments(info.boolean("IgnorePSN").value_or(false));
    adaptEnvironment();

    auto configuredTerms = splitTerms(configuredArguments, false);
    auto defaultTerms = splitTerms(defaultArguments, true);
    auto options = expanded(configuredOptions);
    append(options, expanded(defaultOptions));
    // One source is enough to enable IPv6, so both argument lists must be split before this
    // decision.
    bool ipv6 = commandLine_.ipv6() || configuredTerms.ipv6 || defaultTerms.ipv6;
    append(options, jvmOptions(configuredTerms, defaultTerms, ipv6));
    auto memory = get_ram_size();
    // Percentages are rewritten once the configured and default options are joined, so one pass
    // covers them all; the command line's "-J" options are added later and go through as typed.
    for (auto& option : options) {
        option = rewriteMemoryPercentage(option, memory);
    }

    std::vector<std::string> vector{programName};
    append(vector, properties);
    for (const auto& option : options) {
        Log("Option: " + option);
    }
    append(vector, options);
    // These follow the configured options because the HotSpot runtime takes the last of a repeated
    // option such as -Xmx, which lets the command line win.
    append(vector, commandLine_.jvmOptions());
    // A slash marks a module and class name, which the runtime expects after -m:
    // "app/com.app.Main" adds "-m" and then the name, while "com.app.Main" is added alone.
    if (mainClassName_.find('/') != std::string::npos) {
        vector.emplace_back("-m");
    }
    // The runtime hands whatever follows the main class to the application, so its own options
    // have to be complete before this point.
    vector.push_back(mainClassName_);
    append(vector, configuredTerms.applicationArguments);
    append(vector, defaultTerms.applicationArguments);
    append(vector, commandLineArguments);
    return vector;
}

LaunchConfiguration::ArgumentTerms
LaunchConfiguration::splitTerms(const std::vector<std::string>& entries, bool fromDefaults) {
    // For example, the entry "-J-Xmx1g -ipv6 --open file" gives the runtime option -Xmx1g, sets
    // ipv6 and leaves --open and file as application arguments.
    ArgumentTerms terms;
    for (const auto& entry : entries) {
        // Placeholders are filled in per term, after splitting: a bundle path with a space in it
        // must stay one argument.
        for (auto& rawTerm : searchTerms(entry)) {
            auto term = replacePlaceholders(rawTerm);
            if (term.empty()) {
                continue;
            }
            if (term.starts_with("-J")) {
                // A lone "-J" names no option; an empty one would reach the runtime as its class.
                if (term.size() > 2) {
                    terms.jvmOptions.push_back(term.substr(2));
                }
                continue;
            }
            auto flag = simplifiedArg(term);
            if (flag == "-ipv6") {
                terms.ipv6 = true;
                continue;
            }
            // Unlike -ipv6, this flag is not consumed: it also goes on to the application. In
            // configured entries it is passed on without touching isDebugging.
            if (fromDefaults && flag == "-dbg") {
                isDebugging = true;
            }
            terms.applicationArguments.push_back(std::move(term));
        }
    }
    return terms;
}

std::vector<std::string> LaunchConfiguration::jvmOptions(const ArgumentTerms& configured,
                                                         const ArgumentTerms& defaults,
                                                         bool ipv6) const {
    auto options = configured.jvmOptions;
    append(options, defaults.jvmOptions);
    // IPv6 is off unless it was asked for; the property makes Java's networking use IPv4 sockets.
    if (!ipv6) {
        Log("Disabling ipv6");
        options.emplace_back("-Djava.net.preferIPv4Stack=true");
    }
    return options;
}

void LaunchConfiguration::adaptEnvironment() const {
    // The variables are copied before one is changed, because setenv() may reallocate the array
    // behind environ and break a walk over it.
    std::vector<std::pair<std::string, std::string>> variables;
    for (char** entry = environ; *entry != nullptr; ++entry) {
        std::string_view text(*entry);
        // The first "=" separates name and value, so "A=b=c" gives A and "b=c"; an entry without
        // one is skipped.
        auto equals = text.find('=');
        if (equals != std::string_view::npos) {
            variables.emplace_back(text.substr(0, equals), text.substr(equals + 1));
        }
    }
    for (const auto& [name, value] : variables) {
        Log("Detected env " + name + ": '" + value + "'");
        auto adapted = replacePlaceholders(value);
        if (adapted != value) {
            Log("Adapting env " + name + ": '" + adapted + "'");
            // The last argument has to be nonzero: the variable already exists, and setenv() would
            // otherwise keep its old value.
            setenv(name.c_str(), adapted.c_str(), 1);
        }
    }
    if (isDebugging) {
        Log("Setting env KETRIX_DEBUG: '1'");
        setenv("KETRIX_DEBUG", "1", 1);
    }
}

} // namespace ketrix
