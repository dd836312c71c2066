// Serves the demo app: web_demo [--port N] [--host ADDR]. Prints the address it listens on.
#include "platform/ui/web/Server.h"
#include "platform/ui/web/tests/DemoApp.h"

#include <cstring>
#include <iostream>
#include <string>

// Turns the command line into server options, gives the server a factory that builds a window with
// its own demo app, then starts, prints the address and runs. start() comes before url(), so the
// address printed belongs to a server that is already up; an exception from it ends the program
// with status 1.
int main(int argc, char** argv) {
    namespace web = platform::ui::web;
    web::ServerOptions options;
    options.title = "Fruit Stand";
    options.stopOnSignals = true;
    // Flags and values are read in pairs, so i moves by two: for --port 9000, i is 1 and the value
    // is argv[2].
    for (int i = 1; i + 1 < argc; i += 2) {
        if (std::strcmp(argv[i], "--port") == 0) {
            options.port = std::stoi(argv[i + 1]);
        } else if (std::strcmp(argv[i], "--host") == 0) {
            options.host = argv[i + 1];
        } else if (std::strcmp(argv[i], "--max-windows") == 0) {
            options.maxWindows = std::stoul(argv[i + 1]);
        } else {
            std::cerr << "usage: web_demo [--port N] [--host ADDR] [--max-windows N]\n";
            return 2;
        }
    }
    web::Server server(options, [](platform::ui::SizeClass sizeClass) {
        platform::ui::WindowOptions windowOptions;
        windowOptions.horizontalSizeClass = sizeClass;
        return std::make_unique<platform::ui::Window>(web::demo::makeDemoApp(), windowOptions);
    });
    try {
        server.start();
    } catch (const std::exception& error) {
        std::cerr << "web_demo: " << error.what() << '\n';
        return 1;
    }
    std::cout << "Listening on " << server.url() << std::endl;
    server.run();
}
