#pragma once

#include "configurator/Model/Accessory.h"
#include "configurator/RecordForm.h"
#include "platform/ui/UI.h"

#include <optional>

namespace velmora {

// Creates a accessory, or updates or deletes the one given.
class EditAccessoryView : public platform::ui::View {
public:
    explicit EditAccessoryView(std::optional<Accessory> item, RecordFormTexts initial = {})
        : item_(std::move(item)), initial_(std::move(initial)) {}
    platform::ui::Node body(platform::ui::Context& cx) const override;
    bool operator==(const EditAccessoryView&) const = default;

private:
    std::optional<Accessory> item_;
    RecordFormTexts initial_;
};

} // namespace velmora
