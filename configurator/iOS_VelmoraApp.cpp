/*
 * Sets up the app in two steps: the constructor opens the persistent store, then body() describes
 * the windows and gives them that store and the localized texts. The store comes first because
 * body() passes the pointer on as it finds it.
 */
#include "configurator/iOS_VelmoraApp.h"

#include "configurator/ContentView.h"
#include "configurator/Item.h"
#include "configurator/LocalizedStrings.h"
#include "platform/foundation/FatalError.h"

namespace persistence = platform::persistence;

namespace velmora {

persistence::Schema iOS_VelmoraApp::schema() {
    return persistence::Schema({Item::entity()}, {1, 0, 0});
}

std::filesystem::path iOS_VelmoraApp::defaultStoreURL() {
    return persistence::ModelConfiguration::defaultStoreURL("iOS_Velmora");
}

iOS_VelmoraApp::iOS_VelmoraApp(const std::filesystem::path& storeURL) {
    persistence::ModelConfiguration configuration{
        .name = std::nullopt,
        .schema = schema(),
        .isStoredInMemoryOnly = false,
        .allowsSave = true,
        .url = storeURL,
    };
    // If a fatal error handler returns, as one that only records the message does, construction
    // still finishes; the pointer is then null because the exception came before the assignment.
    try {
        sharedModelContainer = std::make_shared<persistence::ModelContainer>(
            schema(), std::vector{std::move(configuration)});
    } catch (const persistence::ModelContainerError& error) {
        platform::foundation::fatalError(std::string("Could not create ModelContainer: ") +
                                         error.what());
    }
}

platform::ui::WindowGroup iOS_VelmoraApp::body() const {
    return platform::ui::WindowGroup([] { return platform::ui::Node(ContentView()); })
        .environment(sharedModelContainer)
        .localize(LocalizedStrings::ofMainBundle());
}

} // namespace velmora
