/*
 * Runs the app behind a web server: opens the store, copies the given options over the server's
 * defaults, starts the server, prints its address and then blocks in the run call.
 */
#include "configurator/ServeCommand.h"

#include "configurator/iOS_VelmoraApp.h"
#include "platform/ui/web/Server.h"

namespace velmora {

int runServeCommand(const AppOptions& options, std::ostream& out, std::ostream& err) {
    // Declared before the server, so it is destroyed after it.
    iOS_VelmoraApp app(options.store.value_or(iOS_VelmoraApp::defaultStoreURL()));

    platform::ui::web::ServerOptions serverOptions;
    // An option that was not given keeps the server's own default.
    serverOptions.host = options.host.value_or(serverOptions.host);
    serverOptions.port = options.port.value_or(serverOptions.port);
    serverOptions.title = "Velmorator";
    serverOptions.stopOnSignals = true;
    serverOptions.eventDelay = std::chrono::milliseconds(options.eventDelayMs.value_or(0));
    platform::ui::web::Server server(serverOptions, platform::ui::web::windowsOf(app.body()));
    try {
        // A failed start is reported and ends with status 1, before any address is printed.
        server.start();
    } catch (const std::exception& error) {
        err << "velmora: " << error.what() << '\n';
        return 1;
    }
    // Tools wait for this line to learn the address (a port of 0 picks a free one).
    out << "Velmorator is serving on " << server.url() << std::endl;
    server.run();
    return 0;
}

} // namespace velmora
