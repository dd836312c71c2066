/*
 * Reads and writes a flat list of key and value pairs as XML, using expat for reading and plain
 * string building for writing. While expat parses, it calls the element handlers, which share one
 * ReadState: they track the nesting depth, collect the entries directly below the root and stop
 * the parser at the first fault. The entries are handed out only after the whole text has parsed.
 */
#include "platform/foundation/PreferencesXml.h"

#include <cstring>
#include <expat.h>
#include <memory>

namespace platform::foundation {

namespace {

struct ReadState {
    XML_Parser parser;
    PreferencesEntries entries;
    int depth = 0;
    bool sawMap = false;
    bool faulty = false;

    // XML_FALSE makes the stop final, so XML_Parse returns an error instead of a suspended state.
    void fail() {
        faulty = true;
        XML_StopParser(parser, XML_FALSE);
    }
};

// Expat passes names and values alternately in one array that ends with a null name.
const char* attribute(const XML_Char** attributes, const char* name) {
    for (; attributes[0] != nullptr; attributes += 2) {
        if (std::strcmp(attributes[0], name) == 0) {
            return attributes[1];
        }
    }
    return nullptr;
}

void XMLCALL startElement(void* data, const XML_Char* name, const XML_Char** attributes) {
    auto& state = *static_cast<ReadState*>(data);
    if (state.depth == 0) {
        if (std::strcmp(name, "map") != 0) {
            state.fail();
            return;
        }
        state.sawMap = true;
    } else if (state.depth == 1 && std::strcmp(name, "entry") == 0) {
        const char* key = attribute(attributes, "key");
        const char* value = attribute(attributes, "value");
        if (key == nullptr || value == nullptr) {
            state.fail();
            return;
        }
        state.entries.emplace_back(key, value);
    }
    // Other elements, and entries nested deeper than the root's children, are counted but
    // otherwise ignored.
    ++state.depth;
}

void XMLCALL endElement(void* data, const XML_Char*) {
    --static_cast<ReadState*>(data)->depth;
}

// Line breaks and tabs are written as character references because an XML parser turns literal
// ones in an attribute into spaces: "a", a tab and "b" would come back as "a b".
std::string escapeAttribute(std::string_view text) {
    std::string escaped;
    for (char c : text) {
        switch (c) {
        case '&':
            escaped += "&amp;";
            break;
        case '<':
            escaped += "&lt;";
            break;
        case '>':
            escaped += "&gt;";
            break;
        case '"':
            escaped += "&quot;";
            break;
        case '\n':
            escaped += "&#10;";
            break;
        case '\r':
            escaped += "&#13;";
            break;
        case '\t':
            escaped += "&#9;";
            break;
        default:
            escaped += c;
        }
    }
    return escaped;
}

} // namespace

std::optional<PreferencesEntries> parsePreferencesXml(std::string_view text) {
    const std::unique_ptr<XML_ParserStruct, decltype(&XML_ParserFree)> parser(
        XML_ParserCreate("UTF-8"), XML_ParserFree);
    // XML_Parse takes the length as an int, so a longer text is turned down before the cast.
    if (!parser || text.size() > static_cast<std::size_t>(INT32_MAX)) {
        return std::nullopt;
    }
    ReadState state{parser.get()};
    XML_SetUserData(parser.get(), &state);
    XML_SetElementHandler(parser.get(), startElement, endElement);
    // The DOCTYPE names Java's DTD by URL; it is never fetched, and it declares no entities.
    const auto status =
        XML_Parse(parser.get(), text.data(), static_cast<int>(text.size()), XML_TRUE);
    if (status != XML_STATUS_OK || state.faulty || !state.sawMap) {
        return std::nullopt;
    }
    return std::move(state.entries);
}

std::string preferencesXml(const PreferencesEntries& entries) {
    std::string xml = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"no\"?>\n"
                      "<!DOCTYPE map SYSTEM \"http://java.sun.com/dtd/preferences.dtd\">\n"
                      "<map MAP_XML_VERSION=\"1.0\">\n";
    // Order and duplicate keys are kept as given.
    for (const auto& [key, value] : entries) {
        xml += "  <entry key=\"" + escapeAttribute(key) + "\" value=\"" + escapeAttribute(value) +
               "\"/>\n";
    }
    return xml + "</map>\n";
}

} // namespace platform::foundation
