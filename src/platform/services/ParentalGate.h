#pragma once
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Object.h"

namespace dig {

class Text;

/// The adult check in front of every link out of the app. Asked to open an address, it shows its panel with
/// a sum written in words ("What is seven plus five?") whose answer has two digits; the grown-up types the
/// answer on the panel's digit buttons. The right answer opens the address; a wrong one asks a new sum;
/// Cancel closes the panel. Young children who cannot read the words cannot pass it by chance.
class ParentalGate : public Component {
public:
    Ref<GameObject> panel; ///< shown while asking
    Ref<Text> question;    ///< the sum in words
    Ref<Text> typed;       ///< the digits typed so far

    /// Asks the adult check before opening `url`; an earlier pending address is replaced.
    void ask(const std::string& url);
    /// A digit button (0..9) was pressed.
    void Digit(int digit);
    /// Removes the last typed digit.
    void Erase();
    /// Closes the panel without opening anything.
    void Cancel();

    /// Asks the scene's gate to open `url`; without a gate nothing is opened (one log line).
    static void openThroughGate(Component& from, const std::string& url);

    [[nodiscard]] bool asking() const { return !pending_.empty(); }
    /// The answer of the sum shown now (for tests).
    [[nodiscard]] int expectedAnswer() const { return answer_; }

private:
    void newQuestion();
    void showTyped();

    std::string pending_;
    std::string entered_;
    int answer_ = 0;
};

} // namespace dig
