/*
 * Turns platform key codes into X keycodes by the key's position, finds the keystroke that types a
 * character, and translates key presses into text, dead keys included. The server's keymap is
 * loaded through xkbcommon and kept until an XKB event marks it as changed; keycode() and
 * strokeFor() refresh it before reading, and translate() relies on its call to keycode() for that.
 * Dead-key progress lives in the caller's 32-bit state, not here: each translation replays it
 * through a fresh compose state. All of this uses the connection's display and so belongs on the
 * loop's thread.
 */
#include "platform/desktop/x11/X11Keyboard.h"

#include "platform/cf/Utf.h"

#include <X11/XKBlib.h>
#include <X11/Xlib-xcb.h>
#include <algorithm>
#include <array>
#include <clocale>
#include <cstdlib>
#include <string_view>
#include <utility>
#include <vector>
#include <xkbcommon/xkbcommon-x11.h>

namespace platform::desktop {

namespace {

// The platform's key codes by the XKB name of the key at the same place on a US keyboard.
constexpr std::pair<std::uint16_t, std::string_view> keyPositions[] = {
    {0, "AC01"},   {1, "AC02"},   {2, "AC03"},   {3, "AC04"},   {4, "AC06"},   {5, "AC05"},
    {6, "AB01"},   {7, "AB02"},   {8, "AB03"},   {9, "AB04"},   {10, "LSGT"},  {11, "AB05"},
    {12, "AD01"},  {13, "AD02"},  {14, "AD03"},  {15, "AD04"},  {16, "AD06"},  {17, "AD05"},
    {18, "AE01"},  {19, "AE02"},  {20, "AE03"},  {21, "AE04"},  {22, "AE06"},  {23, "AE05"},
    {24, "AE12"},  {25, "AE09"},  {26, "AE07"},  {27, "AE11"},  {28, "AE08"},  {29, "AE10"},
    {30, "AD12"},  {31, "AD09"},  {32, "AD07"},  {33, "AD11"},  {34, "AD08"},  {35, "AD10"},
    {36, "RTRN"},  {37, "AC09"},  {38, "AC07"},  {39, "AC11"},  {40, "AC08"},  {41, "AC10"},
    {42, "BKSL"},  {43, "AB08"},  {44, "AB10"},  {45, "AB06"},  {46, "AB07"},  {47, "AB09"},
    {48, "TAB"},   {49, "SPCE"},  {50, "TLDE"},  {51, "BKSP"},  {53, "ESC"},   {54, "RWIN"},
    {55, "LWIN"},  {56, "LFSH"},  {57, "CAPS"},  {58, "LALT"},  {59, "LCTL"},  {60, "RTSH"},
    {61, "RALT"},  {62, "RCTL"},  {64, "FK17"},  {65, "KPDL"},  {67, "KPMU"},  {69, "KPAD"},
    {71, "NMLK"},  {72, "VOL+"},  {73, "VOL-"},  {74, "MUTE"},  {75, "KPDV"},  {76, "KPEN"},
    {78, "KPSU"},  {79, "FK18"},  {80, "FK19"},  {81, "KPEQ"},  {82, "KP0"},   {83, "KP1"},
    {84, "KP2"},   {85, "KP3"},   {86, "KP4"},   {87, "KP5"},   {88, "KP6"},   {89, "KP7"},
    {90, "FK20"},  {91, "KP8"},   {92, "KP9"},   {93, "AE13"},  {94, "AB11"},  {96, "FK05"},
    {97, "FK06"},  {98, "FK07"},  {99, "FK03"},  {100, "FK08"}, {101, "FK09"}, {103, "FK11"},
    {105, "FK13"}, {106, "FK16"}, {107, "FK14"}, {109, "FK10"}, {111, "FK12"}, {113, "FK15"},
    {114, "INS"},  {115, "HOME"}, {116, "PGUP"}, {117, "DELE"}, {118, "FK04"}, {119, "END"},
    {120, "FK02"}, {121, "PGDN"}, {122, "FK01"}, {123, "LEFT"}, {124, "RGHT"}, {125, "DOWN"},
    {126, "UP"},
};

// Codes absent from the table, such as 52, have no position and give none.
std::optional<std::string_view> positionName(std::uint16_t platformKey) {
    for (const auto& [code, name] : keyPositions) {
        if (code == platformKey) {
            return name;
        }
    }
    return std::nullopt;
}

// The locale that picks the compose table, as the C library would resolve LC_CTYPE.
std::string composeLocale() {
    // The first variable that is set and not empty wins, so an empty LC_ALL does not hide LANG.
    for (const char* name : {"LC_ALL", "LC_CTYPE", "LANG"}) {
        if (const char* value = std::getenv(name); value && *value) {
            return value;
        }
    }
    return "C";
}

// A pending compose sequence fits the caller's 32-bit dead-key state as up to two 16-bit keysyms
// (dead keys and Latin keysyms all lie below 0x10000).
std::vector<xkb_keysym_t> unpack(std::uint32_t state) {
    std::vector<xkb_keysym_t> pending;
    // The oldest keysym sits in the low half: 0xFE52FE51 unpacks to 0xFE51, then 0xFE52. A state
    // of zero means that nothing is pending.
    for (std::uint32_t rest = state; rest != 0; rest >>= 16) {
        pending.push_back(rest & 0xFFFF);
    }
    return pending;
}

std::optional<std::uint32_t> pack(const std::vector<xkb_keysym_t>& pending) {
    if (pending.size() > 2) {
        return std::nullopt;
    }
    std::uint32_t state = 0;
    for (std::size_t i = 0; i < pending.size(); ++i) {
        // Zero is refused because it could not be told from an unused half, and larger keysyms
        // would spill into the neighbouring half.
        if (pending[i] == 0 || pending[i] > 0xFFFF) {
            return std::nullopt;
        }
        // The inverse of unpack(): 0xFE51 followed by 0xFE52 becomes 0xFE52FE51.
        state |= pending[i] << (16 * i);
    }
    return state;
}

} // namespace

std::unique_ptr<X11Keyboard> X11Keyboard::create(X11Connection& connection) {
    XDisplay* display = connection.display();
    int opcode, eventBase, errorBase, major = XkbMajorVersion, minor = XkbMinorVersion;
    if (!display || !XkbQueryExtension(display, &opcode, &eventBase, &errorBase, &major, &minor)) {
        return nullptr;
    }
    // xkbcommon's X11 support speaks XCB. This is the same connection seen through another
    // interface and Xlib still owns it, so it must not be disconnected here.
    xcb_connection_t* xcb = XGetXCBConnection(display);
    if (!xkb_x11_setup_xkb_extension(
            xcb, XKB_X11_MIN_MAJOR_XKB_VERSION, XKB_X11_MIN_MINOR_XKB_VERSION,
            XKB_X11_SETUP_XKB_EXTENSION_NO_FLAGS, nullptr, nullptr, nullptr, nullptr)) {
        return nullptr;
    }
    xkb_context* context = xkb_context_new(XKB_CONTEXT_NO_FLAGS);
    if (!context) {
        return nullptr;
    }
    // Selected before the keymap is first loaded, so that a change made after that load is
    // announced.
    XkbSelectEvents(display, XkbUseCoreKbd, XkbNewKeyboardNotifyMask | XkbMapNotifyMask,
                    XkbNewKeyboardNotifyMask | XkbMapNotifyMask);
    // The keyboard owns the context from here on, so its destructor releases it if the first load
    // fails.
    std::unique_ptr<X11Keyboard> keyboard(new X11Keyboard(connection, context, eventBase));
    if (!keyboard->reloadIfChanged()) {
        return nullptr;
    }
    return keyboard;
}

X11Keyboard::X11Keyboard(X11Connection& connection, xkb_context* context, int eventBase)
    : connection_(connection), context_(context), eventBase_(eventBase) {
    compose_ = xkb_compose_table_new_from_locale(context_, composeLocale().c_str(),
                                                 XKB_COMPOSE_COMPILE_NO_FLAGS);
    // If the C table cannot be had either, compose_ stays null and translate() returns plain text
    // without composing.
    if (!compose_) {
        compose_ = xkb_compose_table_new_from_locale(context_, "C", XKB_COMPOSE_COMPILE_NO_FLAGS);
    }
}

X11Keyboard::~X11Keyboard() {
    // The unref functions accept null, which covers a missing compose table and a keymap that
    // never loaded.
    xkb_compose_table_unref(compose_);
    xkb_keymap_unref(keymap_);
    xkb_context_unref(context_);
}

void X11Keyboard::handleEvent(const XEvent& event) {
    // XKB events share this single event type and differ only in a subfield, so whichever one
    // arrives sets the flag. The reload itself waits until the keymap is next needed.
    if (event.type == eventBase_) {
        changed_ = true;
    }
}

bool X11Keyboard::reloadIfChanged() {
    // Events of a layout switch made a moment ago may still be on their way: ask first.
    connection_.sync();
    // Fetched after the sync, which may have just found the connection lost.
    XDisplay* display = connection_.display();
    if (!display) {
        return false;
    }
    if (!changed_ && keymap_) {
        return true;
    }
    xcb_connection_t* xcb = XGetXCBConnection(display);
    deviceId_ = xkb_x11_get_core_keyboard_device_id(xcb);
    xkb_keymap* keymap =
        deviceId_ < 0
            ? nullptr
            : xkb_x11_keymap_new_from_device(context_, xcb, deviceId_, XKB_KEYMAP_COMPILE_NO_FLAGS);
    // A failed load falls back on the previous keymap, if there is one. changed_ stays set, so the
    // next call tries again.
    if (!keymap) {
        return keymap_ != nullptr;
    }
    xkb_keymap_unref(keymap_);
    keymap_ = keymap;
    changed_ = false;
    return true;
}

std::optional<std::uint8_t> X11Keyboard::keycode(std::uint16_t platformKey) {
    auto name = positionName(platformKey);
    if (!name || !reloadIfChanged()) {
        return std::nullopt;
    }
    // A string_view does not promise a terminating zero, which xkbcommon's C interface needs;
    // hence the copy.
    xkb_keycode_t code = xkb_keymap_key_by_name(keymap_, std::string(*name).c_str());
    // xkbcommon allows keycodes above 255, but the X protocol and the return type hold only one
    // byte.
    if (code == XKB_KEYCODE_INVALID || code > 255) {
        return std::nullopt;
    }
    return static_cast<std::uint8_t>(code);
}

// Needs a loaded keymap. A modifier at index 2 gives 4; one that the keymap lacks gives 0, which
// adds nothing when combined into a mask.
xkb_mod_mask_t X11Keyboard::modifierBit(const char* name) const {
    xkb_mod_index_t index = xkb_keymap_mod_get_index(keymap_, name);
    return index == XKB_MOD_INVALID ? 0u : (1u << index);
}

std::optional<X11Keyboard::Stroke> X11Keyboard::strokeFor(char32_t character) {
    // Newline and tab are typed with the Return and Tab keys, so they are mapped by hand instead
    // of through their character values.
    xkb_keysym_t wanted = character == U'\n'   ? XKB_KEY_Return
                          : character == U'\t' ? XKB_KEY_Tab
                                               : xkb_utf32_to_keysym(character);
    if (wanted == XKB_KEY_NoSymbol || !reloadIfChanged()) {
        return std::nullopt;
    }
    XkbStateRec serverState{};
    XkbGetState(connection_.display(), XkbUseCoreKbd, &serverState);
    const xkb_mod_mask_t shift = modifierBit(XKB_MOD_NAME_SHIFT);
    const xkb_keycode_t last = std::min<xkb_keycode_t>(xkb_keymap_max_keycode(keymap_), 255);
    // The level is the outer loop, so a match on the first level of any key is preferred to one on
    // the second. Higher levels are not searched, because a Stroke can express no modifier but
    // Shift.
    for (xkb_level_index_t level = 0; level < 2; ++level) {
        for (xkb_keycode_t code = xkb_keymap_min_keycode(keymap_); code <= last; ++code) {
            xkb_layout_index_t layouts = xkb_keymap_num_layouts_for_key(keymap_, code);
            // Skips keys without symbols, which would also make the remainder below divide by
            // zero.
            if (layouts == 0) {
                continue;
            }
            // A key with fewer groups than the keyboard wraps, as XKB does by default.
            xkb_layout_index_t group = serverState.group % layouts;
            const xkb_keysym_t* keysyms = nullptr;
            // A level that produces several keysyms at once cannot stand for the single character
            // wanted.
            if (xkb_keymap_key_get_syms_by_level(keymap_, code, group, level, &keysyms) != 1 ||
                keysyms[0] != wanted) {
                continue;
            }
            xkb_mod_mask_t masks[8];
            size_t count = xkb_keymap_key_get_mods_for_level(keymap_, code, group, level, masks, 8);
            for (size_t i = 0; i < count; ++i) {
                // Accepts a level reached with no modifier or with Shift alone. On a US layout,
                // capital A is found on the second level of key AC01, whose Shift mask makes the
                // stroke's flag true. A combination involving other modifiers is passed over.
                if (masks[i] == 0 || masks[i] == shift) {
                    return Stroke{static_cast<std::uint8_t>(code), masks[i] == shift};
                }
            }
        }
    }
    return std::nullopt;
}

// Advances the given state, so callers can read its status afterwards. Text comes back only if
// this keysym completes a sequence; otherwise the result is empty.
std::u16string X11Keyboard::composeWith(xkb_compose_state* state, xkb_keysym_t keysym) {
    xkb_compose_state_feed(state, keysym);
    if (xkb_compose_state_get_status(state) != XKB_COMPOSE_COMPOSED) {
        return {};
    }
    char utf8[64];
    int length = xkb_compose_state_get_utf8(state, utf8, sizeof utf8);
    return cf::toUtf16(std::string_view(utf8, static_cast<std::size_t>(std::max(length, 0))));
}

KeyTranslation X11Keyboard::translate(std::uint16_t platformKey, int keyAction,
                                      std::uint32_t modifierState, std::uint32_t* deadKeyState) {
    // Bad arguments get an error code, while a key without a keycode counts as a key without text.
    if (!deadKeyState || keyAction < key_action::Down || keyAction > key_action::Display) {
        return KeyTranslation{keyTranslateParamErr, {}};
    }
    // Besides finding the key, this loads or refreshes keymap_. The code below uses the keymap
    // unchecked, so it depends on the return taken when there is no keycode.
    auto code = keycode(platformKey);
    if (keyAction == key_action::Up || !code) {
        return KeyTranslation{};
    }
    // The platform's modifier bits as X modifiers: Option is the third level (AltGr).
    xkb_mod_mask_t depressed = 0, locked = 0;
    if (modifierState & (key_modifier::Shift | key_modifier::RightShift)) {
        depressed |= modifierBit(XKB_MOD_NAME_SHIFT);
    }
    if (modifierState & (key_modifier::Option | key_modifier::RightOption)) {
        depressed |= modifierBit("Mod5");
    }
    if (modifierState & key_modifier::Control) {
        depressed |= modifierBit(XKB_MOD_NAME_CTRL);
    }
    // Caps Lock is passed as locked and not as depressed, since it is a toggle that is on and not
    // a key being held.
    if (modifierState & key_modifier::AlphaLock) {
        locked |= modifierBit(XKB_MOD_NAME_CAPS);
    }
    XkbStateRec serverState{};
    // Only the active layout group is taken from the server; the modifiers are the caller's,
    // whatever is physically held.
    XkbGetState(connection_.display(), XkbUseCoreKbd, &serverState);
    xkb_state* state = xkb_state_new(keymap_);
    xkb_state_update_mask(state, depressed, 0, locked, 0, 0, serverState.group);
    xkb_keysym_t keysym = xkb_state_key_get_one_sym(state, *code);
    // The key's text before any composing; a dead key has none.
    std::u16string plain;
    char utf8[64];
    int length = xkb_state_key_get_utf8(state, *code, utf8, sizeof utf8);
    if (length > 0) {
        plain = cf::toUtf16(std::string_view(utf8, static_cast<std::size_t>(length)));
    }
    xkb_state_unref(state);

    if (!compose_) {
        return KeyTranslation{0, plain};
    }
    // Display asks about this key by itself, so earlier dead keys are not replayed.
    std::vector<xkb_keysym_t> pending =
        keyAction == key_action::Display ? std::vector<xkb_keysym_t>{} : unpack(*deadKeyState);
    xkb_compose_state* compose = xkb_compose_state_new(compose_, XKB_COMPOSE_STATE_NO_FLAGS);
    // Brings the fresh compose state to the point that the previous call had reached.
    for (xkb_keysym_t earlier : pending) {
        xkb_compose_state_feed(compose, earlier);
    }
    KeyTranslation result;
    std::u16string composed = composeWith(compose, keysym);
    switch (xkb_compose_state_get_status(compose)) {
    case XKB_COMPOSE_COMPOSING: {
        // For a dead acute pressed first, pending becomes {0xFE51}; the state is then stored as
        // 0xFE51 and the text stays empty until the next key.
        pending.push_back(keysym);
        auto packed = pack(pending);
        // A sequence that no longer fits the 32-bit state, such as a third pending keysym, cannot
        // be carried to the next call. It is written out at once and the state cleared, as if it
        // had ended here.
        if (keyAction == key_action::Display || !packed) {
            // Shown alone, a dead key is its spacing character, which the table gives for space.
            xkb_compose_state_reset(compose);
            for (xkb_keysym_t earlier : pending) {
                xkb_compose_state_feed(compose, earlier);
            }
            result.text = composeWith(compose, XKB_KEY_space);
            if (keyAction != key_action::Display) {
                *deadKeyState = 0;
            }
        } else {
            *deadKeyState = *packed;
        }
        break;
    }
    case XKB_COMPOSE_COMPOSED:
        // A pending dead acute followed by e arrives here with the accented letter, where the
        // table defines that pair. Clearing the state lets the next key start afresh.
        result.text = composed;
        *deadKeyState = 0;
        break;
    case XKB_COMPOSE_CANCELLED: {
        // As the platform does: the dead key's own character, then the key's.
        xkb_compose_state_reset(compose);
        for (xkb_keysym_t earlier : pending) {
            xkb_compose_state_feed(compose, earlier);
        }
        // If the table has no entry for the pending keysyms followed by space, the first part is
        // empty and only the key's own text remains.
        result.text = composeWith(compose, XKB_KEY_space) + plain;
        *deadKeyState = 0;
        break;
    }
    case XKB_COMPOSE_NOTHING:
        // The path of ordinary keys: no sequence was under way and this keysym does not begin one.
        result.text = plain;
        if (keyAction != key_action::Display) {
            *deadKeyState = 0;
        }
        break;
    }
    xkb_compose_state_unref(compose);
    return result;
}

} // namespace platform::desktop
