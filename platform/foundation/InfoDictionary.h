#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace platform::foundation {

// The top-level dictionary of a property list (XML or binary), such as a bundle's Info.plist.
// Every getter checks the stored type: a value of another type reads as absent, so a faulty
// entry never reaches code that expects a different shape.
class InfoDictionary {
public:
    using StringPairs = std::vector<std::pair<std::string, std::string>>;

    class ReadError : public std::runtime_error {
    public:
        using std::runtime_error::runtime_error;
    };

    InfoDictionary() = default;

    // Throws ReadError when the bytes are not a property list whose top level is a dictionary.
    static InfoDictionary parse(std::string_view bytes);
    static InfoDictionary load(const std::filesystem::path& file);

    bool contains(std::string_view key) const { return values_.find(key) != values_.end(); }
    std::optional<std::string> string(std::string_view key) const;
    std::optional<bool> boolean(std::string_view key) const;
    std::optional<std::vector<std::string>> stringArray(std::string_view key) const;
    // A dictionary of strings, in the order the file lists it.
    std::optional<StringPairs> stringDictionary(std::string_view key) const;
    // A dictionary of any values, read with the same getters.
    std::optional<InfoDictionary> dictionary(std::string_view key) const;
    // An array whose every item is a dictionary.
    std::optional<std::vector<InfoDictionary>> dictionaryArray(std::string_view key) const;
    // The keys, in sorted order.
    std::vector<std::string> keys() const;

private:
    struct OtherType {};
    // A nested dictionary; its strings also in file order when it holds nothing else.
    struct Nested {
        std::shared_ptr<const InfoDictionary> entries;
        std::optional<StringPairs> strings;
    };
    using DictionaryArray = std::shared_ptr<const std::vector<InfoDictionary>>;
    using Value = std::variant<OtherType, std::string, bool, std::vector<std::string>, Nested,
                               DictionaryArray>;

    static InfoDictionary fromNode(void* dictionaryNode);

    template <typename T>
    std::optional<T> get(std::string_view key) const;

    std::map<std::string, Value, std::less<>> values_;
};

} // namespace platform::foundation
