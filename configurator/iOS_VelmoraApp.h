#pragma once

#include "platform/persistence/ModelContainer.h"
#include "platform/ui/WindowGroup.h"

#include <filesystem>
#include <memory>

namespace velmora {

// The app: its persistent store, created with the app, and its one kind of window showing
// ContentView. The store is shared by every window.
class iOS_VelmoraApp {
public:
    // Opens (or creates) the store at `storeURL`. A store that cannot be opened is the fatal error
    // "Could not create ModelContainer: " + its description; then sharedModelContainer stays empty.
    explicit iOS_VelmoraApp(const std::filesystem::path& storeURL);

    std::shared_ptr<platform::persistence::ModelContainer> sharedModelContainer;

    platform::ui::WindowGroup body() const;

    // Where the store lives unless the command line names a file.
    static std::filesystem::path defaultStoreURL();
    static platform::persistence::Schema schema();
};

} // namespace velmora
