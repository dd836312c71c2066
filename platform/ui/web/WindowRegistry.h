#pragma once

#include "platform/ui/Window.h"
#include "platform/ui/WindowGroup.h"

#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>

namespace platform::ui::web {

// Makes the app window for a new browser window, in the size class the browser's width gives.
using WindowFactory = std::function<std::unique_ptr<Window>(SizeClass)>;

// Windows of an app's scene: fresh content each, with the scene's string table.
WindowFactory windowsOf(WindowGroup scene);

// One browser window's app window, and the secret the page must show to act on it.
struct WindowSession {
    std::string id;
    std::string token;
    std::unique_ptr<Window> window;
    std::chrono::steady_clock::time_point lastUsed;
};

// The open app windows, by id. Used on the UI thread only.
class WindowRegistry {
public:
    WindowRegistry(WindowFactory factory, size_t maxWindows, std::chrono::seconds idleTimeout);

    // A new window, or nullptr when the limit is reached even after releasing idle windows.
    WindowSession* open(SizeClass sizeClass);

    enum class Access { Granted, UnknownWindow, WrongToken };
    // Looks a window up and checks its token (in constant time); refreshes its idle clock.
    Access access(std::string_view id, std::string_view token, WindowSession*& session);

    bool close(std::string_view id);
    // Releases windows nobody used for the idle timeout; returns how many.
    size_t releaseIdle();
    size_t size() const { return sessions_.size(); }

private:
    WindowFactory factory_;
    size_t maxWindows_;
    std::chrono::seconds idleTimeout_;
    std::map<std::string, WindowSession, std::less<>> sessions_;
};

// A fresh random value of 128 bits as 32 hexadecimal digits.
std::string randomHex128();

} // namespace platform::ui::web
