/*
 * Builds the desktop's helper objects around one X connection and tears them down again, both
 * inside call(), so that they are created and destroyed on the loop's thread. The screen grabber
 * exists from construction on, while keyboard() creates its helper on first use. Events read by
 * the connection arrive at handleEvent(), which passes them to the keyboard and the window watcher
 * once these exist.
 */
#include "platform/desktop/x11/X11Desktop.h"

#include "platform/desktop/x11/SessionBusNotifications.h"
#include "platform/desktop/x11/X11Connection.h"
#include "platform/desktop/x11/X11Keyboard.h"
#include "platform/desktop/x11/X11ScreenGrabber.h"
#include "platform/desktop/x11/X11WindowWatcher.h"
#include "platform/desktop/x11/atspi/AtspiAccessibility.h"

namespace platform::desktop {

std::unique_ptr<X11Desktop> X11Desktop::open(MainRunLoop& loop, const std::string& displayName,
                                             std::string& error) {
    auto connection = X11Connection::open(loop, displayName, error);
    if (!connection) {
        return nullptr;
    }
    return std::make_unique<X11Desktop>(std::move(connection));
}

X11Desktop::X11Desktop(std::shared_ptr<X11Connection> connection)
    : connection_(std::move(connection)) {
    connection_->call([this] {
        grabber_ = std::make_unique<X11ScreenGrabber>(*connection_);
        connection_->setEventHandler([this](const XEvent& event) { handleEvent(event); });
    });
}

X11Desktop::~X11Desktop() {
    connection_->call([this] {
        // The handler captures this, so it is removed before any helper it reaches. The watcher
        // goes before the accessibility object that its callback dereferences.
        connection_->setEventHandler(nullptr);
        windowWatcher_.reset();
        notifications_.reset();
        accessibility_.reset();
        keyboard_.reset();
        grabber_.reset();
        connection_->stopWatching();
    });
}

bool X11Desktop::connectionLost() {
    return connection_->call([this] { return !connection_->sync(); });
}

void X11Desktop::handleEvent(const XEvent& event) {
    if (keyboard_) {
        keyboard_->handleEvent(event);
    }
    if (windowWatcher_) {
        windowWatcher_->handleEvent(event);
    }
}

X11Layout X11Desktop::layout() {
    return readLayout(*connection_);
}

X11Keyboard* X11Desktop::keyboard() {
    if (!keyboard_ && connection_->display()) {
        keyboard_ = X11Keyboard::create(*connection_);
    }
    // Checked again because creating the keyboard syncs, which may be the moment the loss is
    // noticed.
    return connection_->display() ? keyboard_.get() : nullptr;
}

} // namespace platform::desktop
