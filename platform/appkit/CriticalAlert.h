#pragma once

#include <string>

namespace platform::appkit {

// An alert of the critical style, shown modally. The message always goes to standard error; when
// a display is reachable and standard error is not a terminal (nobody would read it there), it
// also opens a desktop dialog (zenity, else xmessage) and waits until the user closes it. The text
// is shown literally, never read as markup.
class CriticalAlert {
public:
    explicit CriticalAlert(std::string messageText) : messageText_(std::move(messageText)) {}

    void runModal() const;

private:
    bool shouldShowDialog() const;
    void showDialog() const;

    std::string messageText_;
};

} // namespace platform::appkit
