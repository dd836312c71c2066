#pragma once

#include <exception>
#include <string>
#include <string_view>

namespace velmora {

// The fixed fatal messages of a catalogue load that went wrong.
struct CatalogueLoadFailure {
    static constexpr std::string_view notFound = "Failed to locate velmora.json in bundle.";
    static constexpr std::string_view unreadable = "Failed to load velmora.json from bundle.";

    // The message for an error raised while decoding the file: one per kind of decoding error,
    // and one for anything else.
    static std::string decodingMessage(const std::exception& error);
};

} // namespace velmora
