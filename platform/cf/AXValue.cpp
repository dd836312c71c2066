/*
 * Implements the type registration, comparison and text form of AXValue, which holds one of
 * several plain structures or an error code in a variant. The active alternative alone decides
 * both the reported type and the wording of the description.
 */
#include "platform/cf/AXValue.h"

#include <cstdio>

namespace platform::cf {
namespace {

std::string describeContent(const AXValue::Content& content) {
    char text[160];
    if (auto* point = std::get_if<CGPoint>(&content)) {
        std::snprintf(text, sizeof text, "x:%f y:%f type = kAXValueCGPointType", point->x,
                      point->y);
    } else if (auto* size = std::get_if<CGSize>(&content)) {
        std::snprintf(text, sizeof text, "w:%f h:%f type = kAXValueCGSizeType", size->width,
                      size->height);
    } else if (auto* rect = std::get_if<CGRect>(&content)) {
        std::snprintf(text, sizeof text, "x:%f y:%f w:%f h:%f type = kAXValueCGRectType",
                      rect->origin.x, rect->origin.y, rect->size.width, rect->size.height);
    } else if (auto* range = std::get_if<CFRange>(&content)) {
        std::snprintf(text, sizeof text, "location:%ld length:%ld type = kAXValueCFRangeType",
                      range->location, range->length);
    } else {
        std::snprintf(text, sizeof text, "%d type = kAXValueAXErrorType",
                      std::get<AXError>(content));
    }
    // snprintf cuts the text to fit the buffer, so it is always terminated.
    return text;
}

} // namespace

TypeID AXValue::getTypeID() {
    // Registered once, on the first call; later calls return the same id.
    static const TypeID type = registerType("AXValue");
    return type;
}

AXValueType AXValue::type() const {
    // Index 0 becomes type 1, so the variant's alternatives must keep the order of the enum's
    // values.
    return static_cast<AXValueType>(content_.index() + 1);
}

bool AXValue::equals(const Object& other) const {
    // The cast is unchecked: other must be an AXValue. Different alternatives compare unequal.
    return content_ == static_cast<const AXValue&>(other).content_;
}

std::string AXValue::description() const {
    return describeHead() + " {value = " + describeContent(content_) + "}";
}

} // namespace platform::cf
