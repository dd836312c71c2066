/*
 * Registers the runtime types of images and display streams on first use and describes them, an
 * image by its dimensions and depth, a stream by its display.
 */
#include "platform/desktop/objects/CGImage.h"

namespace platform::desktop {

cf::TypeID CGImage::getTypeID() {
    static const cf::TypeID type = cf::registerType("CGImage");
    return type;
}

std::string CGImage::description() const {
    return describeHead() + " {" + std::to_string(image_->width) + " x " +
           std::to_string(image_->height) + ", " + std::to_string(image_->bitsPerPixel) +
           " bits per pixel}";
}

cf::TypeID CGDisplayStream::getTypeID() {
    static const cf::TypeID type = cf::registerType("CGDisplayStream");
    return type;
}

std::string CGDisplayStream::description() const {
    std::string text = describeHead() + " {display=" + std::to_string(stream_->display);
    // Null when the stream was made without properties; the description then ends after the
    // display.
    if (properties_) {
        text += ", properties=" + properties_->description();
    }
    return text + "}";
}

} // namespace platform::desktop
