#include "platform/desktop/virtual/SceneParser.h"

#include "platform/cf/Utf.h"

#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <sstream>

namespace platform::desktop {

namespace {

// Ordered, so that attributes, dictionaries and actions keep the order the file gives them.
using json = nlohmann::ordered_json;

constexpr int maxDepth = 64;

[[noreturn]] void fail(const std::string& path, const std::string& problem) {
    throw SceneError(path + ": " + problem);
}

std::string at(const std::string& path, const std::string& key) {
    return path.empty() ? key : path + "." + key;
}

std::string at(const std::string& path, std::size_t index) {
    return path + "[" + std::to_string(index) + "]";
}

const json& require(const json& object, const std::string& key, const std::string& path) {
    auto found = object.find(key);
    if (found == object.end()) {
        fail(path, "\"" + key + "\" is missing");
    }
    return *found;
}

void expectObject(const json& node, const std::string& path) {
    if (!node.is_object()) {
        fail(path, "expected an object");
    }
}

void expectArray(const json& node, const std::string& path) {
    if (!node.is_array()) {
        fail(path, "expected an array");
    }
}

std::string text(const json& node, const std::string& path) {
    if (!node.is_string()) {
        fail(path, "expected a string");
    }
    return node.get<std::string>();
}

double number(const json& node, const std::string& path) {
    if (!node.is_number()) {
        fail(path, "expected a number");
    }
    return node.get<double>();
}

std::int64_t integer(const json& node, const std::string& path) {
    if (!node.is_number_integer()) {
        fail(path, "expected a whole number");
    }
    return node.get<std::int64_t>();
}

bool flag(const json& node, const std::string& path) {
    if (!node.is_boolean()) {
        fail(path, "expected true or false");
    }
    return node.get<bool>();
}

std::vector<double> numbers(const json& node, std::size_t count, const std::string& path) {
    if (!node.is_array() || node.size() != count) {
        fail(path, "expected an array of " + std::to_string(count) + " numbers");
    }
    std::vector<double> values;
    for (std::size_t i = 0; i < count; ++i) {
        values.push_back(number(node[i], at(path, i)));
    }
    return values;
}

Point point(const json& node, const std::string& path) {
    auto v = numbers(node, 2, path);
    return Point{v[0], v[1]};
}

Size size(const json& node, const std::string& path) {
    auto v = numbers(node, 2, path);
    return Size{v[0], v[1]};
}

Rect rect(const json& node, const std::string& path) {
    auto v = numbers(node, 4, path);
    return Rect{{v[0], v[1]}, {v[2], v[3]}};
}

template <typename T>
std::optional<T> optionalField(const json& object, const std::string& key, const std::string& path,
                               T (*read)(const json&, const std::string&)) {
    auto found = object.find(key);
    if (found == object.end() || found->is_null()) {
        return std::nullopt;
    }
    return read(*found, at(path, key));
}

std::vector<std::string> strings(const json& node, const std::string& path) {
    expectArray(node, path);
    std::vector<std::string> values;
    for (std::size_t i = 0; i < node.size(); ++i) {
        values.push_back(text(node[i], at(path, i)));
    }
    return values;
}

SceneColor color(const json& node, const std::string& path) {
    std::string hex = text(node, path);
    bool wellFormed = (hex.size() == 7 || hex.size() == 9) && hex[0] == '#' &&
                      hex.find_first_not_of("0123456789abcdefABCDEF", 1) == std::string::npos;
    if (!wellFormed) {
        fail(path, "expected a colour as \"#RRGGBB\" or \"#RRGGBBAA\"");
    }
    auto channel = [&](std::size_t i) {
        return static_cast<std::uint8_t>(std::stoi(hex.substr(1 + 2 * i, 2), nullptr, 16));
    };
    return SceneColor{channel(0), channel(1), channel(2),
                      hex.size() == 9 ? channel(3) : std::uint8_t{255}};
}

// Element references inside values are resolved once the whole tree of the application is known.
struct PendingReference {
    std::vector<std::size_t> route; // indices from the attribute's value down to the reference
    std::string identifier;
    std::string path;
};

class ApplicationParser {
public:
    explicit ApplicationParser(int pid) : pid_(pid) {}

    std::vector<SceneElement> parseTree(const json& root, const std::string& path);
    // A value outside any element tree, where element references mean nothing.
    Value parseStandaloneValue(const json& node, const std::string& path);

private:
    struct Work {
        const json* node;
        std::string path;
        int parent;
        int depth;
    };

    SceneElement parseElement(const json& node, const std::string& path, int index);
    Value parseValue(const json& node, const std::string& path, int depth, int element,
                     std::vector<std::size_t> route);
    SceneAction parseAction(const std::string& name, const json& node, const std::string& path,
                            int element);
    void resolveReferences(std::vector<SceneElement>& elements);

    int pid_;
    std::map<std::string, int> identifiers_;
    // Per element and attribute, the references waiting for their identifier.
    struct Pending {
        int element;
        bool inAction;
        std::size_t action;
        std::string attribute;
        PendingReference reference;
    };
    std::vector<Pending> pending_;
    std::string currentAttribute_;
    bool currentInAction_ = false;
    std::size_t currentAction_ = 0;
    bool allowElements_ = true;
};

Value ApplicationParser::parseStandaloneValue(const json& node, const std::string& path) {
    allowElements_ = false;
    Value value = parseValue(node, path, 1, -1, {});
    allowElements_ = true;
    return value;
}

const std::set<std::string> synthesizedAttributes{"AXRole", "AXIdentifier", "AXParent",
                                                  "AXChildren"};

Value ApplicationParser::parseValue(const json& node, const std::string& path, int depth,
                                    int element, std::vector<std::size_t> route) {
    if (depth > maxDepth) {
        fail(path, "values nest deeper than " + std::to_string(maxDepth) + " levels");
    }
    switch (node.type()) {
    case json::value_t::null:
        return Value{};
    case json::value_t::string:
        return Value{node.get<std::string>()};
    case json::value_t::boolean:
        return Value{node.get<bool>()};
    case json::value_t::number_integer:
    case json::value_t::number_unsigned:
        return Value{integer(node, path)};
    case json::value_t::number_float:
        return Value{node.get<double>()};
    case json::value_t::array: {
        ValueArray array;
        for (std::size_t i = 0; i < node.size(); ++i) {
            auto inner = route;
            inner.push_back(i);
            array.items.push_back(parseValue(node[i], at(path, i), depth + 1, element, inner));
        }
        return Value{std::move(array)};
    }
    default:
        break;
    }
    if (!node.is_object() || node.size() != 1) {
        fail(path, "a tagged value is an object with exactly one of the keys url, point, size, "
                   "rect, range, error, element, dictionary");
    }
    auto only = node.begin();
    const std::string kind = only.key();
    const json& content = only.value();
    std::string inner = at(path, kind);
    if (kind == "url") {
        return Value{Url{text(content, inner)}};
    }
    if (kind == "point") {
        return Value{point(content, inner)};
    }
    if (kind == "size") {
        return Value{size(content, inner)};
    }
    if (kind == "rect") {
        return Value{rect(content, inner)};
    }
    if (kind == "range") {
        auto v = numbers(content, 2, inner);
        return Value{Range{static_cast<cf::Index>(v[0]), static_cast<cf::Index>(v[1])}};
    }
    if (kind == "error") {
        return Value{static_cast<AXError>(integer(content, inner))};
    }
    if (kind == "element") {
        if (!allowElements_) {
            fail(inner, "only attribute values can refer to elements");
        }
        pending_.push_back(Pending{element, currentInAction_, currentAction_, currentAttribute_,
                                   PendingReference{route, text(content, inner), inner}});
        return Value{ElementRef::inApplication(pid_, 0)};
    }
    if (kind == "dictionary") {
        expectObject(content, inner);
        ValueDictionary dictionary;
        std::size_t i = 0;
        for (const auto& [key, entry] : content.items()) {
            auto innerRoute = route;
            innerRoute.push_back(i++);
            dictionary.entries.emplace_back(
                key, parseValue(entry, at(inner, key), depth + 1, element, innerRoute));
        }
        return Value{std::move(dictionary)};
    }
    fail(path, "unknown value kind \"" + kind +
                   "\"; use url, point, size, rect, range, error, element or dictionary");
}

SceneAction ApplicationParser::parseAction(const std::string& name, const json& node,
                                           const std::string& path, int element) {
    SceneAction action;
    action.name = name;
    if (node.is_string()) {
        action.description = node.get<std::string>();
        return action;
    }
    expectObject(node, path);
    action.description = text(require(node, "description", path), at(path, "description"));
    if (auto sets = node.find("sets"); sets != node.end()) {
        expectObject(*sets, at(path, "sets"));
        for (const auto& [attribute, value] : sets->items()) {
            currentAttribute_ = attribute;
            action.sets.entries.emplace_back(
                attribute, parseValue(value, at(at(path, "sets"), attribute), 1, element, {}));
        }
    }
    if (auto notifies = node.find("notifies"); notifies != node.end()) {
        action.notifies = strings(*notifies, at(path, "notifies"));
    }
    if (auto removes = node.find("removes"); removes != node.end()) {
        action.removes = flag(*removes, at(path, "removes"));
    }
    if (auto distributed = node.find("postsDistributedNotification"); distributed != node.end()) {
        action.postsDistributed = true;
        if (!distributed->is_null()) {
            action.distributedName = text(*distributed, at(path, "postsDistributedNotification"));
        }
    }
    return action;
}

SceneElement ApplicationParser::parseElement(const json& node, const std::string& path, int index) {
    expectObject(node, path);
    SceneElement element;
    element.role = text(require(node, "role", path), at(path, "role"));
    if (auto identifier = node.find("identifier"); identifier != node.end()) {
        element.identifier = text(*identifier, at(path, "identifier"));
        if (!identifiers_.emplace(*element.identifier, index).second) {
            fail(at(path, "identifier"),
                 "\"" + *element.identifier + "\" is already used in this application");
        }
    }
    currentInAction_ = false;
    if (auto attributes = node.find("attributes"); attributes != node.end()) {
        expectObject(*attributes, at(path, "attributes"));
        for (const auto& [name, value] : attributes->items()) {
            std::string attributePath = at(at(path, "attributes"), name);
            if (synthesizedAttributes.count(name)) {
                fail(attributePath, "comes from the element's role, identifier or children");
            }
            currentAttribute_ = name;
            element.attributes.entries.emplace_back(name,
                                                    parseValue(value, attributePath, 1, index, {}));
        }
    }
    if (auto settable = node.find("settable"); settable != node.end()) {
        for (const std::string& name : strings(*settable, at(path, "settable"))) {
            if (!element.attributes.find(name)) {
                fail(at(path, "settable"),
                     "\"" + name + "\" is not one of the element's attributes");
            }
            element.settable.insert(name);
        }
    }
    if (auto parameterized = node.find("parameterizedAttributes"); parameterized != node.end()) {
        element.parameterizedAttributes =
            strings(*parameterized, at(path, "parameterizedAttributes"));
    }
    if (auto actions = node.find("actions"); actions != node.end()) {
        expectObject(*actions, at(path, "actions"));
        for (const auto& [name, action] : actions->items()) {
            currentInAction_ = true;
            currentAction_ = element.actions.size();
            element.actions.push_back(
                parseAction(name, action, at(at(path, "actions"), name), index));
        }
        currentInAction_ = false;
    }
    return element;
}

std::vector<SceneElement> ApplicationParser::parseTree(const json& root, const std::string& path) {
    std::vector<SceneElement> elements;
    // Breadth-first with an explicit queue: a deep tree in the file cannot exhaust the stack.
    std::vector<Work> queue{Work{&root, path, -1, 0}};
    for (std::size_t next = 0; next < queue.size(); ++next) {
        Work work = queue[next];
        if (work.depth > maxDepth) {
            fail(work.path, "elements nest deeper than " + std::to_string(maxDepth) + " levels");
        }
        int index = static_cast<int>(elements.size());
        elements.push_back(parseElement(*work.node, work.path, index));
        elements.back().parent = work.parent;
        if (work.parent >= 0) {
            elements[work.parent].children.push_back(index);
        }
        if (auto children = work.node->find("children"); children != work.node->end()) {
            std::string childrenPath = at(work.path, "children");
            expectArray(*children, childrenPath);
            for (std::size_t i = 0; i < children->size(); ++i) {
                queue.push_back(Work{&(*children)[i], at(childrenPath, i), index, work.depth + 1});
            }
        }
    }
    resolveReferences(elements);
    return elements;
}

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

void ApplicationParser::resolveReferences(std::vector<SceneElement>& elements) {
    for (const Pending& pending : pending_) {
        auto target = identifiers_.find(pending.reference.identifier);
        if (target == identifiers_.end()) {
            fail(pending.reference.path, "no element of this application has the identifier \"" +
                                             pending.reference.identifier + "\"");
        }
        SceneElement& owner = elements[pending.element];
        ValueDictionary& holder =
            pending.inAction ? owner.actions[pending.action].sets : owner.attributes;
        Value* value = followRoute(*findEntry(holder, pending.attribute), pending.reference.route);
        *value = Value{ElementRef::inApplication(pid_, target->second)};
    }
}

std::optional<std::string> optionalText(const json& object, const std::string& key,
                                        const std::string& path) {
    return optionalField<std::string>(object, key, path, text);
}

bool flagOr(const json& object, const std::string& key, const std::string& path, bool fallback) {
    auto found = object.find(key);
    return found == object.end() ? fallback : flag(*found, at(path, key));
}

SceneApplication parseApplication(const json& node, const std::string& path) {
    expectObject(node, path);
    SceneApplication application;
    RunningApplication& info = application.info;
    info.pid = static_cast<int>(integer(require(node, "pid", path), at(path, "pid")));
    if (info.pid <= 0) {
        fail(at(path, "pid"), "a process identifier is positive");
    }
    info.localizedName = optionalText(node, "name", path);
    info.bundleIdentifier = optionalText(node, "bundleIdentifier", path);
    info.bundleURL = optionalText(node, "bundleURL", path);
    info.executableURL = optionalText(node, "executableURL", path);
    if (auto architecture = node.find("architecture"); architecture != node.end()) {
        info.executableArchitecture =
            static_cast<int>(integer(*architecture, at(path, "architecture")));
    }
    info.launchDate = optionalField<double>(node, "launchDate", path, number);
    info.active = flagOr(node, "active", path, false);
    info.hidden = flagOr(node, "hidden", path, false);
    info.finishedLaunching = flagOr(node, "finishedLaunching", path, true);
    info.ownsMenuBar = flagOr(node, "ownsMenuBar", path, false);
    info.terminated = flagOr(node, "terminated", path, false);

    ApplicationParser parser(info.pid);
    if (auto root = node.find("element"); root != node.end()) {
        application.elements = parser.parseTree(*root, at(path, "element"));
    } else {
        SceneElement element;
        element.role = "AXApplication";
        application.elements.push_back(std::move(element));
    }
    return application;
}

SceneDisplay parseDisplay(const json& node, const std::string& path) {
    expectObject(node, path);
    SceneDisplay scene;
    Display& display = scene.display;
    std::int64_t id = integer(require(node, "id", path), at(path, "id"));
    if (id <= 0 || id > 0xFFFFFFFFLL) {
        fail(at(path, "id"), "a display number is positive and fits 32 bits");
    }
    display.id = static_cast<DisplayID>(id);
    display.bounds = rect(require(node, "bounds", path), at(path, "bounds"));
    if (isEmpty(display.bounds)) {
        fail(at(path, "bounds"), "a display has a positive width and height");
    }
    Size pixels = display.bounds.size;
    if (auto found = node.find("pixels"); found != node.end()) {
        pixels = size(*found, at(path, "pixels"));
    }
    if (pixels.width < 1 || pixels.height < 1 || pixels.width > 16384 || pixels.height > 16384) {
        fail(at(path, "pixels"), "a display has 1 to 16384 pixels each way");
    }
    display.pixelsWide = static_cast<std::size_t>(pixels.width);
    display.pixelsHigh = static_cast<std::size_t>(pixels.height);
    display.backingScaleFactor = optionalField<double>(node, "scale", path, number).value_or(1);
    display.resolution =
        optionalField<Size>(node, "resolution", path, size)
            .value_or(Size{72 * display.backingScaleFactor, 72 * display.backingScaleFactor});
    // Without a menu bar or Dock the visible frame is the whole screen; the caller places it in
    // screen coordinates once the main display is known.
    display.visibleFrame = optionalField<Rect>(node, "visibleFrame", path, rect).value_or(Rect{});
    if (auto format = node.find("format"); format != node.end()) {
        std::string name = text(*format, at(path, "format"));
        if (name != "bgra" && name != "rgb") {
            fail(at(path, "format"), "expected \"bgra\" or \"rgb\"");
        }
        scene.rgb = name == "rgb";
    }
    if (auto fill = node.find("fill"); fill != node.end()) {
        scene.fill = color(*fill, at(path, "fill"));
    }
    if (auto paint = node.find("paint"); paint != node.end()) {
        expectArray(*paint, at(path, "paint"));
        for (std::size_t i = 0; i < paint->size(); ++i) {
            std::string itemPath = at(at(path, "paint"), i);
            expectObject((*paint)[i], itemPath);
            scene.paint.push_back(
                ScenePaint{rect(require((*paint)[i], "rect", itemPath), at(itemPath, "rect")),
                           color(require((*paint)[i], "color", itemPath), at(itemPath, "color"))});
        }
    }
    return scene;
}

SceneWindow parseWindow(const json& node, const std::string& path) {
    expectObject(node, path);
    SceneWindow window;
    window.number =
        static_cast<std::uint32_t>(integer(require(node, "number", path), at(path, "number")));
    window.pid = static_cast<int>(integer(require(node, "pid", path), at(path, "pid")));
    window.name = optionalText(node, "name", path);
    window.bounds = rect(require(node, "bounds", path), at(path, "bounds"));
    if (auto layer = node.find("layer"); layer != node.end()) {
        window.layer = static_cast<int>(integer(*layer, at(path, "layer")));
    }
    window.onScreen = flagOr(node, "onScreen", path, true);
    window.alpha = optionalField<double>(node, "alpha", path, number).value_or(1);
    return window;
}

KeyboardLayout::Output keyOutput(const json& node, const std::string& path,
                                 const std::set<std::string>& deadKeys) {
    if (node.is_string()) {
        return KeyboardLayout::Output{cf::toUtf16(node.get<std::string>()), {}};
    }
    expectObject(node, path);
    std::string name = text(require(node, "dead", path), at(path, "dead"));
    if (!deadKeys.count(name)) {
        fail(at(path, "dead"), "no dead key \"" + name + "\" in deadKeys");
    }
    return KeyboardLayout::Output{{}, name};
}

KeyboardLayout parseKeyboardLayout(const json& node, const std::string& path) {
    expectObject(node, path);
    KeyboardLayout layout;
    std::set<std::string> deadKeyNames;
    if (auto deadKeys = node.find("deadKeys"); deadKeys != node.end()) {
        std::string deadPath = at(path, "deadKeys");
        expectObject(*deadKeys, deadPath);
        for (const auto& [name, deadKey] : deadKeys->items()) {
            std::string itemPath = at(deadPath, name);
            expectObject(deadKey, itemPath);
            KeyboardLayout::DeadKey parsed;
            parsed.terminator = cf::toUtf16(
                text(require(deadKey, "terminator", itemPath), at(itemPath, "terminator")));
            if (auto compose = deadKey.find("compose"); compose != deadKey.end()) {
                expectObject(*compose, at(itemPath, "compose"));
                for (const auto& [base, combined] : compose->items()) {
                    parsed.compositions[cf::toUtf16(base)] =
                        cf::toUtf16(text(combined, at(at(itemPath, "compose"), base)));
                }
            }
            layout.addDeadKey(name, std::move(parsed));
            deadKeyNames.insert(name);
        }
    }
    const json& keys = require(node, "keys", path);
    expectArray(keys, at(path, "keys"));
    constexpr std::pair<const char*, KeyboardLayout::Level> levels[] = {
        {"base", KeyboardLayout::Base},
        {"shift", KeyboardLayout::Shift},
        {"option", KeyboardLayout::Option},
        {"shiftOption", KeyboardLayout::ShiftOption}};
    for (std::size_t i = 0; i < keys.size(); ++i) {
        std::string keyPath = at(at(path, "keys"), i);
        expectObject(keys[i], keyPath);
        std::int64_t code = integer(require(keys[i], "code", keyPath), at(keyPath, "code"));
        if (code < 0 || code > 0xFFFF) {
            fail(at(keyPath, "code"), "a key code fits 16 bits");
        }
        for (const auto& [name, level] : levels) {
            if (auto output = keys[i].find(name); output != keys[i].end()) {
                layout.setKey(static_cast<std::uint16_t>(code), level,
                              keyOutput(*output, at(keyPath, name), deadKeyNames));
            }
        }
    }
    return layout;
}

void parseInput(const json& node, const std::string& path, Scene& scene) {
    expectObject(node, path);
    InputSettings& input = scene.input;
    input.doubleClickInterval = optionalField<double>(node, "doubleClickInterval", path, number)
                                    .value_or(input.doubleClickInterval);
    input.keyRepeatDelay =
        optionalField<double>(node, "keyRepeatDelay", path, number).value_or(input.keyRepeatDelay);
    input.keyRepeatInterval = optionalField<double>(node, "keyRepeatInterval", path, number)
                                  .value_or(input.keyRepeatInterval);
    scene.pointer = optionalField<Point>(node, "pointer", path, point).value_or(Point{});
    if (auto flags = node.find("modifierFlags"); flags != node.end()) {
        scene.modifierFlags =
            static_cast<std::uint64_t>(integer(*flags, at(path, "modifierFlags")));
    }
}

void parsePermissions(const json& node, const std::string& path, Scene& scene) {
    expectObject(node, path);
    scene.accessibilityTrusted = flagOr(node, "accessibility", path, true);
    scene.screenCaptureAllowed = flagOr(node, "screenCapture", path, true);
    scene.screenCaptureGrantedOnRequest = flagOr(node, "screenCaptureOnRequest", path, false);
}

void checkUnique(const Scene& scene) {
    std::set<DisplayID> displays;
    for (std::size_t i = 0; i < scene.displays.size(); ++i) {
        if (!displays.insert(scene.displays[i].display.id).second) {
            fail(at(at("", "displays"), i),
                 "display " + std::to_string(scene.displays[i].display.id) + " is listed twice");
        }
    }
    std::set<int> pids;
    for (std::size_t i = 0; i < scene.applications.size(); ++i) {
        if (!pids.insert(scene.applications[i].info.pid).second) {
            fail(at(at("", "applications"), i),
                 "pid " + std::to_string(scene.applications[i].info.pid) + " is listed twice");
        }
    }
}

// Visible frames are given in screen coordinates; a display without one shows everything.
void placeVisibleFrames(Scene& scene) {
    if (scene.displays.empty()) {
        return;
    }
    double mainHeight = scene.displays.front().display.bounds.size.height;
    for (SceneDisplay& scene_display : scene.displays) {
        Display& d = scene_display.display;
        if (isEmpty(d.visibleFrame)) {
            d.visibleFrame = Rect{{minX(d.bounds), mainHeight - maxY(d.bounds)}, d.bounds.size};
        }
    }
}

template <typename T>
std::vector<T> parseList(const json& root, const std::string& key,
                         T (*parse)(const json&, const std::string&)) {
    std::vector<T> items;
    auto found = root.find(key);
    if (found == root.end()) {
        return items;
    }
    expectArray(*found, key);
    for (std::size_t i = 0; i < found->size(); ++i) {
        items.push_back(parse((*found)[i], at(key, i)));
    }
    return items;
}

ValueDictionary parseUserDefaults(const json& node, const std::string& path) {
    expectObject(node, path);
    ApplicationParser values(0);
    ValueDictionary defaults;
    for (const auto& [key, value] : node.items()) {
        defaults.entries.emplace_back(key, values.parseStandaloneValue(value, at(path, key)));
    }
    return defaults;
}

} // namespace

Scene parseScene(const std::string& textContent) {
    json root;
    try {
        root = json::parse(textContent);
    } catch (const json::exception& error) {
        // Not only syntax: a number beyond double's range is the library's out_of_range.
        throw SceneError("not valid JSON (" + std::string(error.what()) + ")");
    }
    expectObject(root, "the top level");
    Scene scene;
    scene.displays = parseList<SceneDisplay>(root, "displays", parseDisplay);
    scene.applications = parseList<SceneApplication>(root, "applications", parseApplication);
    scene.windows = parseList<SceneWindow>(root, "windows", parseWindow);
    if (auto layout = root.find("keyboardLayout"); layout != root.end()) {
        scene.keyboardLayout = parseKeyboardLayout(*layout, "keyboardLayout");
    }
    if (auto input = root.find("input"); input != root.end()) {
        parseInput(*input, "input", scene);
    }
    if (auto defaults = root.find("userDefaults"); defaults != root.end()) {
        scene.userDefaults = parseUserDefaults(*defaults, "userDefaults");
    }
    if (auto appearance = root.find("appearance"); appearance != root.end()) {
        scene.appearance = text(*appearance, "appearance");
    }
    if (auto permissions = root.find("permissions"); permissions != root.end()) {
        parsePermissions(*permissions, "permissions", scene);
    }
    if (auto home = root.find("home"); home != root.end()) {
        scene.home = text(*home, "home");
    }
    checkUnique(scene);
    placeVisibleFrames(scene);
    return scene;
}

Scene loadSceneFile(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        throw SceneError("cannot be read");
    }
    std::ostringstream content;
    content << file.rdbuf();
    return parseScene(content.str());
}

} // namespace platform::desktop
