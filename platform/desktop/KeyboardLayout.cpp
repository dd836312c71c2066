/*
 * Translates key codes to text through per-key levels and dead keys. setKey and addDeadKey fill
 * the tables; translate then picks an output with outputFor and combines it with any dead key
 * pending from an earlier call. That pending key lives in the caller's state word, as an index
 * into deadKeys_, so the same word must be passed from one key press to the next.
 */
#include "platform/desktop/KeyboardLayout.h"

namespace platform::desktop {

namespace {

bool isLetter(const std::u16string& text) {
    return text.size() == 1 && ((text[0] >= u'a' && text[0] <= u'z') || text[0] > 0x7F);
}

} // namespace

void KeyboardLayout::setKey(std::uint16_t keyCode, Level level, Output output) {
    keys_[keyCode][level] = std::move(output);
}

void KeyboardLayout::addDeadKey(const std::string& name, DeadKey deadKey) {
    // Indices start at 1 because a state of 0 means that no dead key is pending.
    int index = static_cast<int>(deadKeyNames_.size()) + 1;
    deadKeyNames_[name] = index;
    deadKeys_[index] = std::move(deadKey);
}

int KeyboardLayout::deadKeyIndex(const std::string& name) const {
    auto found = deadKeyNames_.find(name);
    return found == deadKeyNames_.end() ? -1 : found->second;
}

const KeyboardLayout::Output* KeyboardLayout::outputFor(std::uint16_t keyCode,
                                                        std::uint32_t modifierState) const {
    // The returned pointer refers into keys_, so it must not be kept across a setKey call.
    auto key = keys_.find(keyCode);
    if (key == keys_.end()) {
        return nullptr;
    }
    const auto& levels = key->second;
    bool shift = modifierState & (key_modifier::Shift | key_modifier::RightShift);
    bool option = modifierState & (key_modifier::Option | key_modifier::RightOption);
    // Caps lock shifts letters only.
    if (!shift && (modifierState & key_modifier::AlphaLock) && levels[Base] &&
        isLetter(levels[Base]->text)) {
        // Letters are recognised by their base text, so caps lock turns a into its shift level but
        // leaves 1 alone. With option held it selects ShiftOption.
        shift = true;
    }
    Level level = option ? (shift ? ShiftOption : Option) : (shift ? Shift : Base);
    if (levels[level]) {
        return &*levels[level];
    }
    // A level that was not set falls back to the plain one.
    return levels[Base] ? &*levels[Base] : nullptr;
}

KeyTranslation KeyboardLayout::translate(std::uint16_t keyCode, int keyAction,
                                         std::uint32_t modifierState,
                                         std::uint32_t* deadKeyState) const {
    if (!deadKeyState || keyAction < key_action::Down || keyAction > key_action::Display) {
        return KeyTranslation{keyTranslateParamErr, {}};
    }
    // Releasing a key succeeds without text and leaves a pending dead key waiting.
    if (keyAction == key_action::Up) {
        return KeyTranslation{};
    }
    const Output* output = outputFor(keyCode, modifierState);
    if (!output) {
        return KeyTranslation{};
    }
    // An unknown dead key name gives -1, which the tests below treat like an ordinary key, so its
    // text is used.
    int dead = output->deadKey.empty() ? 0 : deadKeyIndex(output->deadKey);
    // Display reports what the key shows on its own and neither reads nor changes the state.
    if (keyAction == key_action::Display) {
        return KeyTranslation{0, dead > 0 ? deadKeys_.at(dead).terminator : output->text};
    }
    auto pending = deadKeys_.find(static_cast<int>(*deadKeyState));
    if (pending == deadKeys_.end()) {
        if (dead > 0) {
            *deadKeyState = static_cast<std::uint32_t>(dead);
            return KeyTranslation{};
        }
        *deadKeyState = 0;
        return KeyTranslation{0, output->text};
    }
    *deadKeyState = 0;
    const DeadKey& deadKey = pending->second;
    if (dead > 0) {
        // A dead key after a dead key gives the first one's character and starts nothing.
        return KeyTranslation{0, deadKey.terminator};
    }
    // If the dead key's terminator is ^ and it maps e to ê, then e gives ê, while an unlisted x
    // gives ^x.
    auto combined = deadKey.compositions.find(output->text);
    if (combined != deadKey.compositions.end()) {
        return KeyTranslation{0, combined->second};
    }
    return KeyTranslation{0, deadKey.terminator + output->text};
}

} // namespace platform::desktop
