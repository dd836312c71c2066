#pragma once

#include "platform/cf/Object.h"
#include "platform/desktop/Display.h"
#include "platform/desktop/Image.h"

#include <memory>

namespace platform::desktop {

// A captured image as a platform object. Its pixels never change, so several images may share
// them.
class CGImage final : public cf::Object {
public:
    static cf::TypeID getTypeID();
    static CGImage* create(std::shared_ptr<const Image> image) {
        return new CGImage(std::move(image));
    }

    const Image& image() const { return *image_; }

    cf::TypeID typeID() const override { return getTypeID(); }
    std::string description() const override;

private:
    explicit CGImage(std::shared_ptr<const Image> image) : image_(std::move(image)) {}
    std::shared_ptr<const Image> image_;
};

// A display stream as a platform object.
class CGDisplayStream final : public cf::Object {
public:
    static cf::TypeID getTypeID();
    static CGDisplayStream* create(std::shared_ptr<DisplayStream> stream) {
        return new CGDisplayStream(std::move(stream));
    }

    const DisplayStream& stream() const { return *stream_; }

    cf::TypeID typeID() const override { return getTypeID(); }
    std::string description() const override;

private:
    explicit CGDisplayStream(std::shared_ptr<DisplayStream> stream) : stream_(std::move(stream)) {}
    std::shared_ptr<DisplayStream> stream_;
};

} // namespace platform::desktop
