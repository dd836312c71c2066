/*
 * Turns the command line into one run of a command: parse the options, set the process-wide locale
 * and resource bundle, then hand over to the command, whose result becomes the exit code.
 */
#include "configurator/AppOptions.h"
#include "configurator/CheckCommand.h"
#include "configurator/ServeCommand.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/Locale.h"

#include <iostream>
#include <span>

int main(int argc, char** argv) {
    using namespace platform::foundation;
    velmora::AppOptions options;
    try {
        // Skips the program's own name: for "velmora check" argc is 2 and the span holds the one
        // argument "check".
        options = velmora::AppOptions::parse(
            std::span<const char* const>(argv + 1, static_cast<std::size_t>(argc - 1)));
    } catch (const velmora::AppOptions::UsageError& error) {
        std::cerr << "velmora: " << error.what() << '\n' << velmora::AppOptions::usage;
        return 2;
    }
    // Help is answered before locale and bundle are set, so it depends on neither.
    if (options.help) {
        std::cout << velmora::AppOptions::usage;
        return 0;
    }
    // Both before anything reads them: the configuration takes its language from the locale.
    if (options.locale) {
        Locale::setCurrent(Locale(*options.locale));
    }
    Bundle::setMain(Bundle(options.bundle.value_or(Bundle::defaultResourceDirectory())));

    if (options.command == "check") {
        return velmora::runCheckCommand(std::cout);
    }
    if (options.command == "serve") {
        return velmora::runServeCommand(options, std::cout, std::cerr);
    }
    std::cerr << "velmora: unknown command '" << options.command << "'\n"
              << velmora::AppOptions::usage;
    // The same code as for a UsageError above, so a caller sees 2 in both cases.
    return 2;
}
