#pragma once

#include "configurator/Model/Special.h"
#include "platform/ui/UI.h"

#include <optional>
#include <string>
#include <unordered_set>

namespace velmora {

// Creates a special, or updates or deletes the one given. A new special gets a generated id; an
// updated one keeps its own.
class EditSpecialView : public platform::ui::View {
public:
    struct Texts {
        std::string name;
        std::string price;
        std::string description;
        std::unordered_set<Accessory::Id> accessories;
        bool operator==(const Texts&) const = default;
    };

    explicit EditSpecialView(std::optional<Special> item, Texts initial = {})
        : item_(std::move(item)), initial_(std::move(initial)) {}
    platform::ui::Node body(platform::ui::Context& cx) const override;
    bool operator==(const EditSpecialView&) const = default;

    // The sum of the prices of the accessories with these ids; an id that names none adds 0.
    static double individualPrice(const std::unordered_set<Accessory::Id>& ids,
                                  const std::vector<Accessory>& accessories);

private:
    std::optional<Special> item_;
    Texts initial_;
};

} // namespace velmora
