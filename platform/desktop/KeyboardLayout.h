#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <string>

namespace platform::desktop {

// The key actions and modifier bits of the platform's key translation (modifier state is the
// event modifiers shifted right by 8).
namespace key_action {
constexpr int Down = 0;
constexpr int Up = 1;
constexpr int AutoKey = 2;
constexpr int Display = 3;
} // namespace key_action

namespace key_modifier {
constexpr std::uint32_t Command = 0x01;
constexpr std::uint32_t Shift = 0x02;
constexpr std::uint32_t AlphaLock = 0x04;
constexpr std::uint32_t Option = 0x08;
constexpr std::uint32_t Control = 0x10;
constexpr std::uint32_t RightShift = 0x20;
constexpr std::uint32_t RightOption = 0x40;
} // namespace key_modifier

constexpr std::int32_t keyTranslateParamErr = -50;

struct KeyTranslation {
    std::int32_t status = 0;
    std::u16string text;
};

// A keyboard layout: what each key code produces on its four levels (plain, shift, option,
// shift-option), where a level may be a dead key that combines with the next key.
class KeyboardLayout {
public:
    enum Level { Base, Shift, Option, ShiftOption };

    struct Output {
        std::u16string text;
        std::string deadKey; // non-empty: this level starts the named dead key
    };

    struct DeadKey {
        std::u16string terminator; // what the dead key produces alone
        std::map<std::u16string, std::u16string> compositions;
    };

    void setKey(std::uint16_t keyCode, Level level, Output output);
    void addDeadKey(const std::string& name, DeadKey deadKey);
    bool hasDeadKey(const std::string& name) const { return deadKeyIndex(name) >= 0; }

    // Translates like the platform with dead-key processing on: a dead key alone yields an empty
    // string and a non-zero state; the next key yields the combined character (or the dead key's
    // own character followed by the key's when they do not combine) and clears the state. Without
    // a state to read and write, the status is -50 and there is no text.
    KeyTranslation translate(std::uint16_t keyCode, int keyAction, std::uint32_t modifierState,
                             std::uint32_t* deadKeyState) const;

private:
    const Output* outputFor(std::uint16_t keyCode, std::uint32_t modifierState) const;
    int deadKeyIndex(const std::string& name) const;

    std::map<std::uint16_t, std::array<std::optional<Output>, 4>> keys_;
    std::map<std::string, int> deadKeyNames_;
    std::map<int, DeadKey> deadKeys_;
};

} // namespace platform::desktop
