/*
 * Reads a property list into a map of typed values. load reads the file and hands its bytes to
 * parse, which checks binary lists, lets libplist build a node tree and passes the root to
 * fromNode; that copies the tree recursively, so nothing refers to libplist's nodes afterwards.
 * The getters then look up a key by exact type, without conversion. Unreadable or malformed input
 * ends in a ReadError, whereas an absent key or another type just gives nothing.
 */
#include "platform/foundation/InfoDictionary.h"

#include "platform/foundation/WholeFile.h"

#include <cstdlib>
#include <limits>
#include <memory>
#include <plist/plist.h>

namespace platform::foundation {

namespace {

struct PlistFree {
    // Frees a node with everything below it, so only the root may be wrapped; child nodes belong
    // to their tree.
    void operator()(plist_t node) const { plist_free(node); }
};
using PlistPtr = std::unique_ptr<void, PlistFree>;

std::optional<std::string> stringValue(plist_t node) {
    if (plist_get_node_type(node) != PLIST_STRING) {
        return std::nullopt;
    }
    // By pointer and length: libplist's copying getter aborts on a string with a NUL inside.
    uint64_t length = 0;
    const char* text = plist_get_string_ptr(node, &length);
    // The pointer still belongs to the node, so the text is copied out before the tree is freed.
    std::string result = text != nullptr ? std::string(text, length) : std::string();
    if (result.find('\0') != std::string::npos) {
        return std::nullopt; // could never become a C string: an argument, a path, a class name
    }
    return result;
}

// Calls visit(key, value) for each entry of a dictionary node, in file order.
template <typename Visit>
void forEachEntry(plist_t dictionary, Visit visit) {
    plist_dict_iter iterator = nullptr;
    plist_dict_new_iter(dictionary, &iterator);
    // The iterator stays null if libplist could not create one, and the dictionary then counts as
    // empty.
    while (iterator != nullptr) {
        char* key = nullptr;
        plist_t value = nullptr;
        plist_dict_next_item(dictionary, iterator, &key, &value);
        if (key == nullptr) {
            break;
        }
        std::string keyText(key);
        // The key is a copy that the caller must free, while the value still belongs to the
        // dictionary.
        std::free(key);
        visit(keyText, value);
    }
    std::free(iterator);
}

// All or nothing: one item that is not a usable string rejects the array. An empty array gives an
// empty list, not nothing.
std::optional<std::vector<std::string>> stringArrayValue(plist_t node) {
    if (plist_get_node_type(node) != PLIST_ARRAY) {
        return std::nullopt;
    }
    std::vector<std::string> items;
    for (uint32_t i = 0, count = plist_array_get_size(node); i < count; ++i) {
        auto item = stringValue(plist_array_get_item(node, i));
        if (!item) {
            return std::nullopt;
        }
        items.push_back(std::move(*item));
    }
    return items;
}

// Also true for an empty array, but fromNode tries stringArrayValue first, so an empty array is
// stored as a list of strings.
bool isArrayOfDictionaries(plist_t node) {
    if (plist_get_node_type(node) != PLIST_ARRAY) {
        return false;
    }
    for (uint32_t i = 0, count = plist_array_get_size(node); i < count; ++i) {
        if (plist_get_node_type(plist_array_get_item(node, i)) != PLIST_DICT) {
            return false;
        }
    }
    return true;
}

// Keeps the pairs in file order, and gives nothing as soon as one value is not a usable string. An
// empty dictionary gives an empty list.
std::optional<InfoDictionary::StringPairs> stringDictionaryValue(plist_t node) {
    if (plist_get_node_type(node) != PLIST_DICT) {
        return std::nullopt;
    }
    InfoDictionary::StringPairs pairs;
    // forEachEntry cannot be stopped early, so a failure is remembered here and judged after the
    // walk.
    bool allStrings = true;
    forEachEntry(node, [&](const std::string& key, plist_t value) {
        auto text = stringValue(value);
        allStrings = allStrings && text.has_value();
        if (text) {
            pairs.emplace_back(key, std::move(*text));
        }
    });
    if (!allStrings) {
        return std::nullopt;
    }
    return pairs;
}

// Big-endian unsigned integer of width bytes at offset; nothing when it does not fit.
std::optional<uint64_t> readBigEndian(std::string_view bytes, uint64_t offset, uint64_t width) {
    // The offset is compared with the size before the subtraction, which would otherwise wrap
    // around.
    if (width == 0 || width > 8 || offset > bytes.size() || bytes.size() - offset < width) {
        return std::nullopt;
    }
    uint64_t value = 0;
    for (uint64_t i = 0; i < width; ++i) {
        // The bytes 01 02 give 1 * 256 + 2 = 258. The cast keeps bytes from 0x80 up from being
        // sign-extended.
        value = (value << 8) | static_cast<unsigned char>(bytes[offset + i]);
    }
    return value;
}

// libplist aborts (an assertion) when a dictionary key of a binary property list holds a NUL
// character, so every text object is checked before the bytes reach it: true when all texts are
// free of NUL and the object table lies within the bytes.
bool binaryTextsAreSafe(std::string_view bytes) {
    constexpr uint64_t trailerSize = 32;
    // The shortest input holds the 8-byte header and the trailer.
    if (bytes.size() < 8 + trailerSize) {
        return false;
    }
    auto trailer = bytes.size() - trailerSize;
    auto offsetSize = static_cast<unsigned char>(bytes[trailer + 6]);
    auto objectCount = readBigEndian(bytes, trailer + 8, 8);
    auto tableOffset = readBigEndian(bytes, trailer + 24, 8);
    // Each object takes at least one byte, so a count above the size is false. The limit also
    // bounds the loop below and keeps index * offsetSize from overflowing.
    if (!objectCount || !tableOffset || *objectCount > bytes.size() || *tableOffset > trailer) {
        return false;
    }
    for (uint64_t index = 0; index < *objectCount; ++index) {
        // An offset size of 0 or above 8 is refused inside readBigEndian.
        auto offset = readBigEndian(bytes, *tableOffset + index * offsetSize, offsetSize);
        if (!offset || *offset >= trailer) {
            return false;
        }
        auto marker = static_cast<unsigned char>(bytes[*offset]);
        // The high half of the marker is the type, the low half the length: 0x53 is an ASCII text
        // of 3 characters.
        unsigned type = marker >> 4;
        if (type != 0x5 && type != 0x6 && type != 0x7) {
            continue; // not a text: ASCII (5), UTF-16 (6) or UTF-8 (7)
        }
        uint64_t count = marker & 0x0F;
        uint64_t start = *offset + 1;
        if (count == 0x0F) { // the length follows as an integer object
            if (start >= trailer || (static_cast<unsigned char>(bytes[start]) >> 4) != 0x1) {
                return false;
            }
            // The low half is the exponent of the width. After a text marker 5F, the bytes 10 14
            // mean width 1 and length 20, and the text starts 3 bytes after *offset. Widths above
            // 8 are refused by readBigEndian.
            uint64_t width = uint64_t{1} << (static_cast<unsigned char>(bytes[start]) & 0x0F);
            auto length = readBigEndian(bytes, start + 1, width);
            if (!length) {
                return false;
            }
            count = *length;
            start += 1 + width;
        }
        // A UTF-16 length counts 2-byte units, not bytes.
        uint64_t unit = type == 0x6 ? 2 : 1;
        // Dividing the room left, rather than multiplying count, avoids an overflow with a huge
        // length.
        if (start > trailer || count > (trailer - start) / unit) {
            return false;
        }
        for (uint64_t i = 0; i < count; ++i) {
            // In UTF-16 only a unit with both bytes zero is a NUL: "A" is stored as 00 41 and
            // passes.
            bool nul = bytes[start + i * unit] == '\0' &&
                       (unit == 1 || bytes[start + i * unit + 1] == '\0');
            if (nul) {
                return false;
            }
        }
    }
    return true;
}

} // namespace

InfoDictionary InfoDictionary::parse(std::string_view bytes) {
    // libplist takes a 32-bit length, so the cast below would cut off a larger size.
    if (bytes.size() > std::numeric_limits<uint32_t>::max()) {
        throw ReadError("the property list is too large");
    }
    if (bytes.starts_with("bplist") && !binaryTextsAreSafe(bytes)) {
        throw ReadError("a binary property list with a text that holds a NUL, or a broken "
                        "object table");
    }
    plist_t rawRoot = nullptr;
    // The result code is not needed: root stays null when nothing could be parsed, and that is
    // tested below.
    plist_from_memory(bytes.data(), static_cast<uint32_t>(bytes.size()), &rawRoot);
    PlistPtr root(rawRoot);
    if (!root) {
        throw ReadError("not a property list (neither XML nor binary)");
    }
    if (plist_get_node_type(root.get()) != PLIST_DICT) {
        throw ReadError("the property list's top level is not a dictionary");
    }
    return fromNode(root.get());
}

// The node must be a dictionary; parse checks this for the root, and the branches below check it
// before each recursive call.
InfoDictionary InfoDictionary::fromNode(void* dictionaryNode) {
    InfoDictionary dictionary;
    forEachEntry(dictionaryNode, [&](const std::string& key, plist_t node) {
        // Stays so for whatever no branch takes, such as numbers, dates or mixed arrays: the key
        // is then listed by keys(), but the typed getters give nothing for it.
        Value value = OtherType{};
        if (auto text = stringValue(node)) {
            value = std::move(*text);
        } else if (plist_get_node_type(node) == PLIST_BOOLEAN) {
            uint8_t flag = 0;
            plist_get_bool_val(node, &flag);
            value = flag != 0;
        } else if (auto items = stringArrayValue(node)) {
            value = std::move(*items);
        } else if (plist_get_node_type(node) == PLIST_DICT) {
            // Stored in two forms, so that dictionary() can serve any nested dictionary and
            // stringDictionary() just those whose values are all strings.
            value = Nested{std::make_shared<const InfoDictionary>(fromNode(node)),
                           stringDictionaryValue(node)};
        } else if (isArrayOfDictionaries(node)) {
            auto dictionaries = std::make_shared<std::vector<InfoDictionary>>();
            for (uint32_t i = 0, count = plist_array_get_size(node); i < count; ++i) {
                dictionaries->push_back(fromNode(plist_array_get_item(node, i)));
            }
            value = DictionaryArray(std::move(dictionaries));
        }
        // When a key comes twice, the later value wins.
        dictionary.values_.insert_or_assign(key, std::move(value));
    });
    return dictionary;
}

InfoDictionary InfoDictionary::load(const std::filesystem::path& file) {
    std::error_code readError;
    const auto bytes = readWholeFile(file, readError);
    if (!bytes) {
        throw ReadError(file.string() + ": cannot be read (" + readError.message() + ")");
    }
    try {
        return parse(*bytes);
    } catch (const ReadError& error) {
        // Thrown anew to put the file's path before the reason, which parse cannot know.
        throw ReadError(file.string() + ": " + error.what());
    }
}

template <typename T>
std::optional<T> InfoDictionary::get(std::string_view key) const {
    auto found = values_.find(key);
    if (found == values_.end()) {
        return std::nullopt;
    }
    // A value of another type reads like an absent key: a boolean asked for as a string gives
    // nothing.
    if (const T* value = std::get_if<T>(&found->second)) {
        return *value;
    }
    return std::nullopt;
}

std::optional<std::string> InfoDictionary::string(std::string_view key) const {
    return get<std::string>(key);
}

std::optional<bool> InfoDictionary::boolean(std::string_view key) const {
    return get<bool>(key);
}

std::optional<std::vector<std::string>> InfoDictionary::stringArray(std::string_view key) const {
    return get<std::vector<std::string>>(key);
}

std::optional<InfoDictionary::StringPairs>
InfoDictionary::stringDictionary(std::string_view key) const {
    auto nested = get<Nested>(key);
    // Nothing here means that the key is absent, is no dictionary, or has a value that is not a
    // usable string.
    return nested ? nested->strings : std::nullopt;
}

std::optional<InfoDictionary> InfoDictionary::dictionary(std::string_view key) const {
    auto nested = get<Nested>(key);
    // Returns a copy of this level; dictionaries nested deeper are shared through their const
    // pointers.
    return nested ? std::optional<InfoDictionary>(*nested->entries) : std::nullopt;
}

std::optional<std::vector<InfoDictionary>>
InfoDictionary::dictionaryArray(std::string_view key) const {
    auto items = get<DictionaryArray>(key);
    // The first star opens the optional, the second the shared pointer; the caller gets its own
    // copy of the vector.
    return items ? std::optional<std::vector<InfoDictionary>>(**items) : std::nullopt;
}

std::vector<std::string> InfoDictionary::keys() const {
    std::vector<std::string> keys;
    for (const auto& entry : values_) {
        keys.push_back(entry.first);
    }
    return keys;
}

} // namespace platform::foundation
