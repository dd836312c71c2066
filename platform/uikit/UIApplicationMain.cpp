/*
 * Turns a command line into an app that browsers can open. UIApplicationMain parses the arguments,
 * sets the locale and main bundle, launches the application and hands it to serve(), which blocks
 * in the server's run loop. For a new window the server calls a factory that connects a scene and
 * wraps it in a SceneWindow; destroying the last copy of that view closes the scene's session
 * again.
 */
#include "platform/uikit/UIApplicationMain.h"

#include "platform/foundation/Bundle.h"
#include "platform/foundation/InfoDictionary.h"
#include "platform/foundation/Locale.h"
#include "platform/foundation/ObjCException.h"
#include "platform/ui/Context.h"
#include "platform/ui/web/Server.h"
#include "platform/uikit/ApplicationCommandLine.h"
#include "platform/uikit/UIApplication.h"

#include <filesystem>
#include <iostream>
#include <span>

namespace platform::uikit {

namespace {

// A browser window's content: one scene, connected for as long as the window exists.
class SceneWindow final : public ui::View {
public:
    SceneWindow(std::shared_ptr<UIApplication> application, std::shared_ptr<UIWindowScene> scene)
        : connection_(std::make_shared<Connection>(std::move(application), std::move(scene))) {}

    ui::Node body(ui::Context&) const override { return connection_->scene->node(); }

private:
    struct Connection {
        Connection(std::shared_ptr<UIApplication> app, std::shared_ptr<UIWindowScene> connected)
            : application(std::move(app)), scene(std::move(connected)) {}
        // Not copyable, because each copy's destructor would ask to destroy the same session
        // again.
        Connection(const Connection&) = delete;
        Connection& operator=(const Connection&) = delete;
        // A destructor is noexcept by default, so a std::exception leaving it would end the
        // process and every other open window with it. It is printed instead.
        ~Connection() {
            try {
                application->requestSceneSessionDestruction(scene->session());
            } catch (const std::exception& error) {
                std::cerr << "closing a scene failed: " << error.what() << '\n';
            }
        }
        std::shared_ptr<UIApplication> application;
        std::shared_ptr<UIWindowScene> scene;
    };
    // Shared, so that copies of this view stand for one connection and the session is closed once,
    // after the last copy is gone.
    std::shared_ptr<Connection> connection_;
};

// CFBundleDisplayName comes first, then CFBundleName, then `fallback`, which is also used when
// there is no Info.plist or it cannot be read.
std::string displayName(const foundation::Bundle& bundle, const std::string& fallback) {
    try {
        if (auto file = bundle.url("Info", "plist")) {
            auto info = foundation::InfoDictionary::load(*file);
            return info.string("CFBundleDisplayName")
                .value_or(info.string("CFBundleName").value_or(fallback));
        }
    } catch (const foundation::InfoDictionary::ReadError&) {
        // launch() reports a faulty Info.plist; the name is not worth a second message.
    }
    return fallback;
}

int serve(const ApplicationCommandLine& line, const std::shared_ptr<UIApplication>& application,
          const std::string& program) {
    ui::web::ServerOptions options;
    options.host = line.host;
    options.port = line.port;
    options.title = displayName(foundation::Bundle::main(), program);
    options.stopOnSignals = true;
    // The factory holds its own reference to the application. The scene is connected before its
    // window exists, so an exception from connecting it reaches the server and no window is made.
    ui::web::Server server(options, [application](ui::SizeClass sizeClass) {
        auto scene = application->requestSceneSessionActivation();
        ui::WindowOptions windowOptions;
        windowOptions.horizontalSizeClass = sizeClass;
        return std::make_unique<ui::Window>(ui::Node(SceneWindow(application, scene)),
                                            std::move(windowOptions));
    });
    try {
        server.start();
    } catch (const std::exception& error) {
        std::cerr << program << ": " << error.what() << '\n';
        return 1;
    }
    // std::endl flushes, so the address is visible before run() blocks, even when the output is a
    // pipe.
    std::cout << "Listening on " << server.url() << std::endl;
    server.run();
    return 0;
}

} // namespace

int UIApplicationMain(int argc, char** argv, const std::optional<std::string>& principalClassName,
                      const std::string& delegateClassName) {
    // "/usr/bin/demo" gives "demo"; an empty argument vector gives "app".
    std::string program =
        argc > 0 ? std::filesystem::path(argv[0]).filename().string() : std::string("app");
    ApplicationCommandLine line;
    try {
        // Skips the program name: argc 3 passes two arguments, and argc 1 or 0 passes none.
        line = ApplicationCommandLine::parse(std::span<const char* const>(
            argv + 1, static_cast<std::size_t>(argc > 0 ? argc - 1 : 0)));
    } catch (const ApplicationCommandLine::UsageError& error) {
        std::cerr << program << ": " << error.what() << '\n'
                  << ApplicationCommandLine::usage(program);
        return 2;
    }
    if (line.help) {
        std::cout << ApplicationCommandLine::usage(program);
        return 0;
    }
    // Both before anything reads them: the strings follow the locale, the resources the bundle.
    if (line.locale) {
        foundation::Locale::setCurrent(foundation::Locale(*line.locale));
    }
    foundation::Bundle::setMain(
        foundation::Bundle(line.bundle.value_or(foundation::Bundle::defaultResourceDirectory())));

    std::shared_ptr<UIApplication> application;
    try {
        application = UIApplication::launch(principalClassName, delegateClassName,
                                            foundation::Bundle::main());
    } catch (const ObjCException& error) {
        std::cerr << program << ": " << error.name() << ": " << error.reason() << '\n';
        return 1;
    }
    return serve(line, application, program);
}

} // namespace platform::uikit
