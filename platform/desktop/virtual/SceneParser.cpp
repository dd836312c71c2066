/*
 * Turns the JSON text of a scene into a Scene, with defaults filled in, ranges checked and element
 * references resolved. Control runs from loadSceneFile through parseScene to parseDocument, which
 * hands each section to its own function. Element trees go through ApplicationParser, which first
 * reads the whole tree while collecting identifiers and unresolved references, then patches the
 * references in a second pass, so an element may refer to one that appears later. Checks across a
 * whole list, and the placing of visible frames, run last because they need every display and
 * application. Faults in the content travel as DecodingError and leave parseScene as SceneError.
 */
#include "platform/desktop/virtual/SceneParser.h"

#include "platform/cf/Utf.h"
#include "platform/foundation/JSONDecoder.h"
#include "platform/foundation/WholeFile.h"

#include <deque>
#include <map>

namespace platform::desktop {

namespace {

using foundation::CodingKey;
using foundation::Decoder;
using foundation::DecodingError;
using foundation::KeyedDecodingContainer;
using foundation::UnkeyedDecodingContainer;
using Kind = Decoder::Kind;

// A fault found once the place's decoder is gone (references, repeated numbers).
[[noreturn]] void failAt(std::vector<CodingKey> path, std::string problem) {
    // Builds the same kind of error that a decoder reports, so parseScene turns both into a
    // SceneError with a place and a problem.
    throw DecodingError::dataCorrupted({std::move(path), std::move(problem)});
}

// Accepts only an array of exactly count entries, so callers may index the result without
// checking. The kind is tested first, which keeps unkeyedContainer from being asked of a node that
// is not an array.
std::vector<double> numbers(const Decoder& node, std::size_t count) {
    if (node.kind() != Kind::Array || node.unkeyedContainer().count() != count) {
        node.fail("expected an array of " + std::to_string(count) + " numbers");
    }
    return node.decode<std::vector<double>>();
}

Point point(const Decoder& node) {
    auto v = numbers(node, 2);
    return Point{v[0], v[1]};
}

Size size(const Decoder& node) {
    auto v = numbers(node, 2);
    return Size{v[0], v[1]};
}

// The order is x, y, width, height: [10, 20, 300, 200] gives an origin of (10, 20) and a size of
// 300 by 200.
Rect rect(const Decoder& node) {
    auto v = numbers(node, 4);
    return Rect{{v[0], v[1]}, {v[2], v[3]}};
}

// Treats an explicit null like a missing key. The reader is a plain function, so point, size and
// rect serve both required and optional fields.
template <typename T>
std::optional<T> optionalField(const KeyedDecodingContainer& object, std::string_view key,
                               T (*read)(const Decoder&)) {
    if (!object.contains(key) || object.decoder(key).kind() == Kind::Null) {
        return std::nullopt;
    }
    return read(object.decoder(key));
}

SceneColor color(const Decoder& node) {
    std::string hex = node.decodeString();
    // The length is tested before hex[0] is read, so an empty string is rejected without touching
    // a character. Passing this test also means that std::stoi below sees two hex digits each time
    // and cannot throw.
    bool wellFormed = (hex.size() == 7 || hex.size() == 9) && hex[0] == '#' &&
                      hex.find_first_not_of("0123456789abcdefABCDEF", 1) == std::string::npos;
    if (!wellFormed) {
        node.fail("expected a colour as \"#RRGGBB\" or \"#RRGGBBAA\"");
    }
    // Channel i starts at character 1 + 2 * i, after the '#'. In "#FF8000", channel 1 reads "80"
    // from position 3 and yields 128.
    auto channel = [&](std::size_t i) {
        return static_cast<std::uint8_t>(std::stoi(hex.substr(1 + 2 * i, 2), nullptr, 16));
    };
    // The short form has no fourth pair, so channel 3 may be read only for nine characters;
    // otherwise the colour is opaque.
    return SceneColor{channel(0), channel(1), channel(2),
                      hex.size() == 9 ? channel(3) : std::uint8_t{255}};
}

// Element references inside values are resolved once the whole tree of the application is known.
struct PendingReference {
    std::vector<std::size_t> route; // indices from the attribute's value down to the reference
    std::string identifier;
    // Kept with the reference because its decoder no longer exists when an unknown identifier is
    // reported.
    std::vector<CodingKey> path;
};

// Reads the elements of one application. Identifiers and pending references build up in the
// members and are never cleared, so each application needs a parser of its own.
class ApplicationParser {
public:
    explicit ApplicationParser(int pid) : pid_(pid) {}

    std::vector<SceneElement> parseTree(const Decoder& root);
    // A value outside any element tree, where element references mean nothing.
    Value parseStandaloneValue(const Decoder& node);

private:
    struct Work {
        // Not owned: it points at the caller's root or at a decoder held in parseTree's deque.
        const Decoder* node;
        // Index of the parent in the element list, or -1 for the root.
        int parent;
    };

    SceneElement parseElement(const KeyedDecodingContainer& node, int index);
    Value parseValue(const Decoder& node, int element, std::vector<std::size_t> route);
    SceneAction parseAction(const std::string& name, const Decoder& node, int element);
    void resolveReferences(std::vector<SceneElement>& elements);

    int pid_;
    // Maps an identifier to its element's index. It is complete only once the whole tree has been
    // read, which is why references wait until then.
    std::map<std::string, int> identifiers_;
    // Per element and attribute, the references waiting for their identifier.
    struct Pending {
        int element;
        bool inAction;
        // Index into the element's actions; it has a meaning only when inAction is true.
        std::size_t action;
        std::string attribute;
        PendingReference reference;
    };
    std::vector<Pending> pending_;
    // This and the next two members tell parseValue which top-level entry it is working on. They
    // must be set before each parse of an attribute or action value, since a pending reference
    // copies them to find its holder later. Nested dictionary keys do not change them; those are
    // recorded in the route.
    std::string currentAttribute_;
    bool currentInAction_ = false;
    std::size_t currentAction_ = 0;
    bool allowElements_ = true;
};

Value ApplicationParser::parseStandaloneValue(const Decoder& node) {
    // With references refused, nothing is added to pending_, so the element index of -1 passed
    // below is never used to look up an element.
    allowElements_ = false;
    Value value = parseValue(node, -1, {});
    allowElements_ = true;
    return value;
}

// Refused under "attributes" because the element already holds this data in its role, identifier,
// parent and children, and a second source could contradict it.
const std::set<std::string> synthesizedAttributes{"AXRole", "AXIdentifier", "AXParent",
                                                  "AXChildren"};

// Converts a node recursively: plain JSON values map directly, while an object is a tag naming a
// type that JSON lacks. The route lists the array and dictionary positions passed so far; tags
// themselves add no step. It is taken by value, so each branch extends its own copy.
Value ApplicationParser::parseValue(const Decoder& node, int element,
                                    std::vector<std::size_t> route) {
    switch (node.kind()) {
    case Kind::Null:
        return Value{};
    case Kind::String:
        return Value{node.decodeString()};
    case Kind::Boolean:
        return Value{node.decodeBool()};
    // Integers stay apart from other numbers, so each keeps its own type in the resulting Value.
    case Kind::Integer:
        return Value{node.decodeInt64()};
    case Kind::Number:
        return Value{node.decodeDouble()};
    case Kind::Array: {
        const auto list = node.unkeyedContainer();
        ValueArray array;
        for (std::size_t i = 0; i < list.count(); ++i) {
            auto inner = route;
            inner.push_back(i);
            array.items.push_back(parseValue(list.decoder(i), element, inner));
        }
        return Value{std::move(array)};
    }
    case Kind::Object:
        break;
    }
    const auto tagged = node.container("Value");
    const auto keys = tagged.allKeys();
    // A plain object is not a dictionary here. A dictionary is written {"dictionary": {...}}, so a
    // key named "url" inside it cannot be mistaken for a tag.
    if (keys.size() != 1) {
        node.fail("a tagged value is an object with exactly one of the keys url, point, size, "
                  "rect, range, error, element, dictionary");
    }
    const std::string kind(keys.front());
    const Decoder content = tagged.decoder(kind);
    if (kind == "url") {
        return Value{Url{content.decodeString()}};
    }
    if (kind == "point") {
        return Value{point(content)};
    }
    if (kind == "size") {
        return Value{size(content)};
    }
    if (kind == "rect") {
        return Value{rect(content)};
    }
    if (kind == "range") {
        auto v = numbers(content, 2);
        return Value{Range{static_cast<cf::Index>(v[0]), static_cast<cf::Index>(v[1])}};
    }
    if (kind == "error") {
        return Value{static_cast<AXError>(content.decodeInt64())};
    }
    if (kind == "element") {
        if (!allowElements_) {
            content.fail("only attribute values can refer to elements");
        }
        // The target may not have been read yet, so its identifier is stored with everything
        // needed to find this spot again.
        pending_.push_back(
            Pending{element, currentInAction_, currentAction_, currentAttribute_,
                    PendingReference{route, content.decodeString(), content.codingPath()}});
        // A placeholder pointing at element 0. resolveReferences overwrites it or throws, so it
        // does not survive in a finished tree.
        return Value{ElementRef::inApplication(pid_, 0)};
    }
    if (kind == "dictionary") {
        const auto entries = content.container("Dictionary");
        ValueDictionary dictionary;
        std::size_t i = 0;
        for (const auto key : entries.allKeys()) {
            auto innerRoute = route;
            // The step is the entry's position rather than its key. It matches the index that
            // emplace_back gives the entry below, which followRoute relies on.
            innerRoute.push_back(i++);
            dictionary.entries.emplace_back(std::string(key),
                                            parseValue(entries.decoder(key), element, innerRoute));
        }
        return Value{std::move(dictionary)};
    }
    node.fail("unknown value kind \"" + kind +
              "\"; use url, point, size, rect, range, error, element or dictionary");
}

// Accepts two forms: a bare string is just the description, and an object can add effects. In the
// object form the description is required.
SceneAction ApplicationParser::parseAction(const std::string& name, const Decoder& node,
                                           int element) {
    SceneAction action;
    action.name = name;
    if (node.kind() == Kind::String) {
        action.description = node.decodeString();
        return action;
    }
    const auto fields = node.container("Action");
    action.description = fields.decode<std::string>("description");
    if (fields.contains("sets")) {
        const auto sets = fields.decoder("sets").container("Dictionary");
        for (const auto attribute : sets.allKeys()) {
            // Set for each entry so that a reference inside the value is later looked up in this
            // action's sets under this name.
            currentAttribute_ = attribute;
            action.sets.entries.emplace_back(currentAttribute_,
                                             parseValue(sets.decoder(attribute), element, {}));
        }
    }
    if (fields.contains("notifies")) {
        action.notifies = fields.decode<std::vector<std::string>>("notifies");
    }
    if (fields.contains("removes")) {
        action.removes = fields.decode<bool>("removes");
    }
    if (fields.contains("postsDistributedNotification")) {
        // The presence of the key alone turns posting on. The name is read separately and may stay
        // unset, which is different from not posting.
        action.postsDistributed = true;
        action.distributedName =
            fields.decodeIfPresent<std::string>("postsDistributedNotification");
    }
    return action;
}

// Reads one element without its children; parseTree fills in the parent and child links. The index
// must be the position the element will take in the list, because identifiers and pending
// references store it.
SceneElement ApplicationParser::parseElement(const KeyedDecodingContainer& node, int index) {
    SceneElement element;
    element.role = node.decode<std::string>("role");
    if (node.contains("identifier")) {
        const Decoder identifier = node.decoder("identifier");
        element.identifier = identifier.decodeString();
        // emplace does not replace an existing entry, and its second result is false for a repeat.
        // Identifiers must be unique within an application or a reference would be ambiguous.
        if (!identifiers_.emplace(*element.identifier, index).second) {
            identifier.fail("\"" + *element.identifier + "\" is already used in this application");
        }
    }
    // Attribute values are stored in the element itself, so references found in the next loop must
    // not be taken for part of an action.
    currentInAction_ = false;
    if (node.contains("attributes")) {
        const auto attributes = node.decoder("attributes").container("Dictionary");
        for (const auto name : attributes.allKeys()) {
            const Decoder value = attributes.decoder(name);
            currentAttribute_ = name;
            if (synthesizedAttributes.count(currentAttribute_)) {
                value.fail("comes from the element's role, identifier or children");
            }
            element.attributes.entries.emplace_back(currentAttribute_,
                                                    parseValue(value, index, {}));
        }
    }
    // Must come after the attributes, since each settable name is checked against those already
    // read.
    if (node.contains("settable")) {
        const Decoder settable = node.decoder("settable");
        for (const std::string& name : settable.decode<std::vector<std::string>>()) {
            if (!element.attributes.find(name)) {
                settable.fail("\"" + name + "\" is not one of the element's attributes");
            }
            element.settable.insert(name);
        }
    }
    if (node.contains("parameterizedAttributes")) {
        element.parameterizedAttributes =
            node.decode<std::vector<std::string>>("parameterizedAttributes");
    }
    if (node.contains("actions")) {
        const auto actions = node.decoder("actions").container("Dictionary");
        for (const auto name : actions.allKeys()) {
            currentInAction_ = true;
            // The current size is the index this action gets once push_back has run, so references
            // recorded while parsing it point to the right slot.
            currentAction_ = element.actions.size();
            element.actions.push_back(parseAction(std::string(name), actions.decoder(name), index));
        }
        currentInAction_ = false;
    }
    return element;
}

// Returns the tree as a flat list linked by indices. A root with children A and B, where A has a
// child C, gives root 0, A 1, B 2 and C 3. The root is always element 0, and a parent always comes
// before its children.
std::vector<SceneElement> ApplicationParser::parseTree(const Decoder& root) {
    std::vector<SceneElement> elements;
    // Breadth-first, so that an element's number follows its level. A decoder refers to the one
    // that made it, so every decoder and container stays in place until the tree is read.
    std::deque<Decoder> decoders;
    std::deque<KeyedDecodingContainer> records;
    std::deque<UnkeyedDecodingContainer> lists;
    std::vector<Work> queue{Work{&root, -1}};
    for (std::size_t next = 0; next < queue.size(); ++next) {
        // A copy, because the push_back calls below may reallocate the queue.
        Work work = queue[next];
        int index = static_cast<int>(elements.size());
        const auto& record = records.emplace_back(work.node->container("Element"));
        elements.push_back(parseElement(record, index));
        elements.back().parent = work.parent;
        // Linked by index rather than by a stored pointer, since the element list can reallocate
        // as it grows. Children are queued in file order, so they are also listed in that order.
        if (work.parent >= 0) {
            elements[work.parent].children.push_back(index);
        }
        if (record.contains("children")) {
            const auto& children = lists.emplace_back(
                decoders.emplace_back(record.decoder("children")).unkeyedContainer());
            for (std::size_t i = 0; i < children.count(); ++i) {
                queue.push_back(Work{&decoders.emplace_back(children.decoder(i)), index});
            }
        }
    }
    // Runs after the loop, when every identifier is known and the elements no longer move.
    resolveReferences(elements);
    return elements;
}

// Walks the positions recorded by parseValue. For a dictionary whose second entry is an array with
// the reference as its second item, the route is {1, 1}; an empty route returns the value itself.
// The value must still have the shape it was parsed with, as the array steps are not
// bounds-checked.
Value* followRoute(Value& value, const std::vector<std::size_t>& route) {
    Value* current = &value;
    for (std::size_t step : route) {
        if (auto* array = std::get_if<ValueArray>(&current->storage)) {
            current = &array->items[step];
        } else {
            current = &std::get<ValueDictionary>(current->storage).entries[step].second;
        }
    }
    return current;
}

Value* findEntry(ValueDictionary& dictionary, const std::string& key) {
    for (auto& [name, value] : dictionary.entries) {
        if (name == key) {
            return &value;
        }
    }
    return nullptr;
}

// Replaces each placeholder with a reference to the real element. Only the end of a route is
// overwritten, so the routes of other references in the same value stay valid.
void ApplicationParser::resolveReferences(std::vector<SceneElement>& elements) {
    for (const Pending& pending : pending_) {
        auto target = identifiers_.find(pending.reference.identifier);
        if (target == identifiers_.end()) {
            failAt(pending.reference.path, "no element of this application has the identifier \"" +
                                               pending.reference.identifier + "\"");
        }
        SceneElement& owner = elements[pending.element];
        ValueDictionary& holder =
            pending.inAction ? owner.actions[pending.action].sets : owner.attributes;
        // The entry exists because the reference was recorded while its value was being parsed,
        // and that value was then stored under the same name.
        Value* value = followRoute(*findEntry(holder, pending.attribute), pending.reference.route);
        *value = Value{ElementRef::inApplication(pid_, target->second)};
    }
}

bool flagOr(const KeyedDecodingContainer& object, std::string_view key, bool fallback) {
    return object.contains(key) ? object.decode<bool>(key) : fallback;
}

double numberOr(const KeyedDecodingContainer& object, std::string_view key, double fallback) {
    return object.decodeIfPresent<double>(key).value_or(fallback);
}

SceneApplication parseApplication(const Decoder& decoder) {
    const auto node = decoder.container("Application");
    SceneApplication application;
    RunningApplication& info = application.info;
    const Decoder pid = node.decoder("pid");
    info.pid = static_cast<int>(pid.decodeInt64());
    if (info.pid <= 0) {
        pid.fail("a process identifier is positive");
    }
    info.localizedName = node.decodeIfPresent<std::string>("name");
    info.bundleIdentifier = node.decodeIfPresent<std::string>("bundleIdentifier");
    info.bundleURL = node.decodeIfPresent<std::string>("bundleURL");
    info.executableURL = node.decodeIfPresent<std::string>("executableURL");
    if (node.contains("architecture")) {
        info.executableArchitecture = static_cast<int>(node.decode<std::int64_t>("architecture"));
    }
    info.launchDate = node.decodeIfPresent<double>("launchDate");
    info.active = flagOr(node, "active", false);
    info.hidden = flagOr(node, "hidden", false);
    info.finishedLaunching = flagOr(node, "finishedLaunching", true);
    info.ownsMenuBar = flagOr(node, "ownsMenuBar", false);
    info.terminated = flagOr(node, "terminated", false);

    ApplicationParser parser(info.pid);
    // Without a tree the application still gets an element 0, because that index stands for the
    // application itself.
    if (node.contains("element")) {
        application.elements = parser.parseTree(node.decoder("element"));
    } else {
        SceneElement element;
        element.role = "AXApplication";
        application.elements.push_back(std::move(element));
    }
    return application;
}

SceneDisplay parseDisplay(const Decoder& decoder) {
    const auto node = decoder.container("Display");
    SceneDisplay scene;
    Display& display = scene.display;
    const Decoder idField = node.decoder("id");
    std::int64_t id = idField.decodeInt64();
    // Checked on the 64-bit value before narrowing. Otherwise 4294967297 would wrap to 1 and pass
    // for another display.
    if (id <= 0 || id > 0xFFFFFFFFLL) {
        idField.fail("a display number is positive and fits 32 bits");
    }
    display.id = static_cast<DisplayID>(id);
    const Decoder bounds = node.decoder("bounds");
    display.bounds = rect(bounds);
    if (isEmpty(display.bounds)) {
        bounds.fail("a display has a positive width and height");
    }
    // Without "pixels" there is one pixel per point. The scale is stored separately and does not
    // multiply this size.
    Size pixels = display.bounds.size;
    if (node.contains("pixels")) {
        pixels = size(node.decoder("pixels"));
    }
    if (pixels.width < 1 || pixels.height < 1 || pixels.width > 16384 || pixels.height > 16384) {
        // The size may come from the bounds, with no "pixels" node to report the fault. The path
        // is therefore built by hand and names "pixels" in both cases.
        auto path = decoder.codingPath();
        path.push_back(CodingKey::key("pixels"));
        failAt(std::move(path), "a display has 1 to 16384 pixels each way");
    }
    display.pixelsWide = static_cast<std::size_t>(pixels.width);
    display.pixelsHigh = static_cast<std::size_t>(pixels.height);
    display.backingScaleFactor = numberOr(node, "scale", 1);
    // The default is 72 dots per inch for each unit of scale, so a scale of 2 gives 144 by 144.
    display.resolution =
        optionalField<Size>(node, "resolution", size)
            .value_or(Size{72 * display.backingScaleFactor, 72 * display.backingScaleFactor});
    // Without a menu bar or Dock the visible frame is the whole screen; the caller places it in
    // screen coordinates once the main display is known.
    display.visibleFrame = optionalField<Rect>(node, "visibleFrame", rect).value_or(Rect{});
    if (node.contains("format")) {
        const Decoder format = node.decoder("format");
        std::string name = format.decodeString();
        if (name != "bgra" && name != "rgb") {
            format.fail("expected \"bgra\" or \"rgb\"");
        }
        scene.rgb = name == "rgb";
    }
    if (node.contains("fill")) {
        scene.fill = color(node.decoder("fill"));
    }
    // File order is kept, since later rectangles are painted over earlier ones.
    if (node.contains("paint")) {
        const auto paint = node.decoder("paint").unkeyedContainer();
        for (std::size_t i = 0; i < paint.count(); ++i) {
            const auto item = paint.decoder(i).container("Paint");
            scene.paint.push_back(
                ScenePaint{rect(item.decoder("rect")), color(item.decoder("color"))});
        }
    }
    return scene;
}

SceneWindow parseWindow(const Decoder& decoder) {
    const auto node = decoder.container("Window");
    SceneWindow window;
    window.number = static_cast<std::uint32_t>(node.decode<std::int64_t>("number"));
    window.pid = static_cast<int>(node.decode<std::int64_t>("pid"));
    window.name = node.decodeIfPresent<std::string>("name");
    window.bounds = rect(node.decoder("bounds"));
    if (node.contains("layer")) {
        window.layer = static_cast<int>(node.decode<std::int64_t>("layer"));
    }
    window.onScreen = flagOr(node, "onScreen", true);
    window.alpha = numberOr(node, "alpha", 1);
    return window;
}

// A string is the text the key types, stored as UTF-16. An object names a dead key instead, and
// the text stays empty. The name must be in deadKeys, so a key cannot point to a dead key that was
// never defined.
KeyboardLayout::Output keyOutput(const Decoder& node, const std::set<std::string>& deadKeys) {
    if (node.kind() == Kind::String) {
        return KeyboardLayout::Output{cf::toUtf16(node.decodeString()), {}};
    }
    const auto output = node.container("KeyOutput");
    const Decoder dead = output.decoder("dead");
    std::string name = dead.decodeString();
    if (!deadKeys.count(name)) {
        dead.fail("no dead key \"" + name + "\" in deadKeys");
    }
    return KeyboardLayout::Output{{}, name};
}

KeyboardLayout parseKeyboardLayout(const Decoder& decoder) {
    const auto node = decoder.container("KeyboardLayout");
    KeyboardLayout layout;
    // Collected before the keys are read, because keyOutput checks names against this set. The
    // order of the two sections in the file does not matter.
    std::set<std::string> deadKeyNames;
    if (node.contains("deadKeys")) {
        const auto deadKeys = node.decoder("deadKeys").container("Dictionary");
        for (const auto name : deadKeys.allKeys()) {
            const auto deadKey = deadKeys.decoder(name).container("DeadKey");
            KeyboardLayout::DeadKey parsed;
            parsed.terminator = cf::toUtf16(deadKey.decode<std::string>("terminator"));
            if (deadKey.contains("compose")) {
                const auto compose = deadKey.decoder("compose").container("Dictionary");
                for (const auto base : compose.allKeys()) {
                    // Maps a base text to the composed text, both in UTF-16: under an acute dead
                    // key, "e" could map to "é".
                    parsed.compositions[cf::toUtf16(std::string(base))] =
                        cf::toUtf16(compose.decode<std::string>(base));
                }
            }
            layout.addDeadKey(std::string(name), std::move(parsed));
            deadKeyNames.emplace(name);
        }
    }
    const auto keys = node.decoder("keys").unkeyedContainer();
    constexpr std::pair<const char*, KeyboardLayout::Level> levels[] = {
        {"base", KeyboardLayout::Base},
        {"shift", KeyboardLayout::Shift},
        {"option", KeyboardLayout::Option},
        {"shiftOption", KeyboardLayout::ShiftOption}};
    for (std::size_t i = 0; i < keys.count(); ++i) {
        const auto key = keys.decoder(i).container("Key");
        const Decoder codeField = key.decoder("code");
        std::int64_t code = codeField.decodeInt64();
        if (code < 0 || code > 0xFFFF) {
            codeField.fail("a key code fits 16 bits");
        }
        // Each level is optional, and one missing from the file is simply not set in the layout.
        for (const auto& [name, level] : levels) {
            if (key.contains(name)) {
                layout.setKey(static_cast<std::uint16_t>(code), level,
                              keyOutput(key.decoder(name), deadKeyNames));
            }
        }
    }
    return layout;
}

void parseInput(const Decoder& decoder, Scene& scene) {
    const auto node = decoder.container("Input");
    InputSettings& input = scene.input;
    // The fallback is the value already in the scene, so the defaults of InputSettings hold for
    // fields that are left out.
    input.doubleClickInterval = numberOr(node, "doubleClickInterval", input.doubleClickInterval);
    input.keyRepeatDelay = numberOr(node, "keyRepeatDelay", input.keyRepeatDelay);
    input.keyRepeatInterval = numberOr(node, "keyRepeatInterval", input.keyRepeatInterval);
    scene.pointer = optionalField<Point>(node, "pointer", point).value_or(Point{});
    if (node.contains("modifierFlags")) {
        scene.modifierFlags =
            static_cast<std::uint64_t>(node.decode<std::int64_t>("modifierFlags"));
    }
}

void parsePermissions(const Decoder& decoder, Scene& scene) {
    const auto node = decoder.container("Permissions");
    scene.accessibilityTrusted = flagOr(node, "accessibility", true);
    scene.screenCaptureAllowed = flagOr(node, "screenCapture", true);
    scene.screenCaptureGrantedOnRequest = flagOr(node, "screenCaptureOnRequest", false);
}

// Display numbers and process identifiers must each be unique. This can be judged only across the
// full lists, when the decoders are gone, so the path is rebuilt from the position. The later of
// two equal entries is the one reported.
void checkUnique(const Scene& scene) {
    std::set<DisplayID> displays;
    for (std::size_t i = 0; i < scene.displays.size(); ++i) {
        if (!displays.insert(scene.displays[i].display.id).second) {
            failAt({CodingKey::key("displays"), CodingKey::index(i)},
                   "display " + std::to_string(scene.displays[i].display.id) + " is listed twice");
        }
    }
    std::set<int> pids;
    for (std::size_t i = 0; i < scene.applications.size(); ++i) {
        if (!pids.insert(scene.applications[i].info.pid).second) {
            failAt({CodingKey::key("applications"), CodingKey::index(i)},
                   "pid " + std::to_string(scene.applications[i].info.pid) + " is listed twice");
        }
    }
}

// Visible frames are given in screen coordinates; a display without one shows everything.
void placeVisibleFrames(Scene& scene) {
    if (scene.displays.empty()) {
        return;
    }
    // Screen coordinates start at the bottom left of the main display and grow upwards, while
    // display coordinates grow downwards from its top left. The flip therefore uses the main
    // display's height for every display.
    double mainHeight = scene.displays.front().display.bounds.size.height;
    for (SceneDisplay& scene_display : scene.displays) {
        Display& d = scene_display.display;
        if (isEmpty(d.visibleFrame)) {
            // With a main display 900 high, another at (1440, 0) measuring 1920 by 1080 has its
            // bottom edge at 1080, so its frame starts at (1440, -180). The main display itself
            // gets (0, 0).
            d.visibleFrame = Rect{{minX(d.bounds), mainHeight - maxY(d.bounds)}, d.bounds.size};
        }
    }
}

// A missing key gives an empty list, so every top-level list is optional. Items keep their file
// order, which carries meaning: the first display is the main one and windows run front to back.
template <typename T>
std::vector<T> parseList(const KeyedDecodingContainer& root, std::string_view key,
                         T (*parse)(const Decoder&)) {
    std::vector<T> items;
    if (!root.contains(key)) {
        return items;
    }
    const auto list = root.decoder(key).unkeyedContainer();
    for (std::size_t i = 0; i < list.count(); ++i) {
        items.push_back(parse(list.decoder(i)));
    }
    return items;
}

ValueDictionary parseUserDefaults(const Decoder& decoder) {
    const auto node = decoder.container("Dictionary");
    // The process identifier is used only for element references, which parseStandaloneValue
    // refuses, so 0 never reaches a value.
    ApplicationParser values(0);
    ValueDictionary defaults;
    for (const auto key : node.allKeys()) {
        defaults.entries.emplace_back(std::string(key),
                                      values.parseStandaloneValue(node.decoder(key)));
    }
    return defaults;
}

// Every section is optional, and an absent one leaves the defaults of Scene in place.
Scene parseDocument(const Decoder& document) {
    const auto root = document.container("Scene");
    Scene scene;
    scene.displays = parseList<SceneDisplay>(root, "displays", parseDisplay);
    scene.applications = parseList<SceneApplication>(root, "applications", parseApplication);
    scene.windows = parseList<SceneWindow>(root, "windows", parseWindow);
    if (root.contains("keyboardLayout")) {
        scene.keyboardLayout = parseKeyboardLayout(root.decoder("keyboardLayout"));
    }
    if (root.contains("input")) {
        parseInput(root.decoder("input"), scene);
    }
    if (root.contains("userDefaults")) {
        scene.userDefaults = parseUserDefaults(root.decoder("userDefaults"));
    }
    if (root.contains("appearance")) {
        scene.appearance = root.decode<std::string>("appearance");
    }
    if (root.contains("permissions")) {
        parsePermissions(root.decoder("permissions"), scene);
    }
    if (root.contains("home")) {
        scene.home = root.decode<std::string>("home");
    }
    // Both steps need the complete lists, so they follow all the parsing.
    checkUnique(scene);
    placeVisibleFrames(scene);
    return scene;
}

} // namespace

Scene parseScene(const std::string& textContent) {
    try {
        const auto document = foundation::JSONDecoder::parse(textContent);
        // The document is a local that stays alive through the whole parse, as the decoders read
        // from it.
        return parseDocument(Decoder(document));
    } catch (const DecodingError& error) {
        // Callers have to handle only SceneError for bad content. The description already holds
        // the place in the file and the problem.
        throw SceneError(error.context().description());
    }
}

Scene loadSceneFile(const std::string& path) {
    std::error_code error;
    auto content = foundation::readWholeFile(path, error);
    if (!content) {
        // The message leaves out the path, so a caller that wants to show the file name must add
        // it.
        throw SceneError("cannot be read (" + error.message() + ")");
    }
    return parseScene(*content);
}

} // namespace platform::desktop
