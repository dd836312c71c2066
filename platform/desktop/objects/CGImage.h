#pragma once

#include "platform/cf/Dictionary.h"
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

// A display stream as a platform object. It keeps the properties dictionary it was made with
// (null for none) for as long as it lives.
class CGDisplayStream final : public cf::Object {
public:
    static cf::TypeID getTypeID();
    static CGDisplayStream* create(std::shared_ptr<DisplayStream> stream,
                                   cf::Dictionary* properties) {
        return new CGDisplayStream(std::move(stream), properties);
    }

    const DisplayStream& stream() const { return *stream_; }
    cf::Dictionary* properties() const { return properties_.get(); }

    cf::TypeID typeID() const override { return getTypeID(); }
    std::string description() const override;

private:
    struct Release {
        void operator()(cf::Object* object) const { object->release(); }
    };

    CGDisplayStream(std::shared_ptr<DisplayStream> stream, cf::Dictionary* properties)
        : stream_(std::move(stream)),
          properties_(properties ? static_cast<cf::Dictionary*>(cf::retain(properties)) : nullptr) {
    }
    std::shared_ptr<DisplayStream> stream_;
    std::unique_ptr<cf::Dictionary, Release> properties_;
};

} // namespace platform::desktop
