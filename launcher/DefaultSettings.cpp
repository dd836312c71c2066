/*
 * Merges named defaults from the information dictionary with the user's preferences and returns
 * the resulting values. values() picks the key and child node for its kind, then calls
 * applyOverrides() for the application's domain, if there is an identifier, and afterwards for the
 * shared domain. Both passes change the same list in place, so the shared domain wins where both
 * set a name.
 */
#include "launcher/DefaultSettings.h"

#include "launcher/Log.h"
#include "platform/foundation/JavaPreferencesStore.h"
#include "platform/foundation/PreferencesNodeName.h"

#include <algorithm>

namespace ketrix {

using platform::foundation::InfoDictionary;
using platform::foundation::JavaPreferencesStore;

namespace {

struct Texts {
    const char* infoKey;
    const char* childNode;
    const char* found;
    const char* foundExtra;
};

Texts textsFor(DefaultSettings::Kind kind) {
    if (kind == DefaultSettings::Kind::Options) {
        return {"JVMDefaultOptions", "JVMOptions/", "Found JVMOption", "Found Extra JVMOption"};
    }
    return {"JVMDefaultArguments", "JVMArguments/", "Found JVMArgument", "Found Extra JVMArgument"};
}

void applyOverrides(InfoDictionary::StringPairs& values, const std::string& domain,
                    const char* childNode, const char* logText) {
    auto overrides = JavaPreferencesStore(domain).node(
        platform::foundation::preferencesNodeOfDomain(domain) + "/" + childNode);
    // A domain without this node leaves the values as they are.
    if (!overrides) {
        return;
    }
    for (const auto& [overrideName, value] : *overrides) {
        const std::string& name = overrideName; // a lambda cannot capture a structured binding
        // Searching the list keeps its order: with a=1 and b=2, an override a=5 gives a=5, b=2,
        // and a new name c is added at the end.
        auto existing = std::find_if(values.begin(), values.end(),
                                     [&](const auto& entry) { return entry.first == name; });
        if (existing != values.end()) {
            existing->second = value;
        } else {
            values.emplace_back(name, value);
        }
        Log(std::string(logText) + ": '" + name + "':'" + value + "'");
    }
}

} // namespace

DefaultSettings::DefaultSettings(Kind kind, std::optional<std::string> bundleIdentifier)
    : kind_(kind), bundleIdentifier_(std::move(bundleIdentifier)) {}

std::vector<std::string> DefaultSettings::values(const InfoDictionary& info) const {
    auto texts = textsFor(kind_);
    auto defaults = info.stringDictionary(texts.infoKey);
    if (!defaults) {
        return {};
    }
    if (bundleIdentifier_ && !bundleIdentifier_->empty()) {
        applyOverrides(*defaults, *bundleIdentifier_, texts.childNode, texts.found);
    }
    applyOverrides(*defaults, sharedPreferencesDomain, texts.childNode, texts.foundExtra);
    std::vector<std::string> values;
    // The names serve for matching overrides; the caller gets the values alone, in list order.
    for (auto& entry : *defaults) {
        values.push_back(std::move(entry.second));
    }
    return values;
}

} // namespace ketrix
