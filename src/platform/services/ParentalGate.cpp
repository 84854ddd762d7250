/*
 * Holds a web address back until a sum posed in words is answered. ask() stores the address in
 * pending_ and poses the question; Digit() collects key presses in entered_ and judges them at the
 * second digit. A non-empty pending_ is what marks a question as open, so each way of closing the
 * gate empties it.
 */
#include "platform/services/ParentalGate.h"

#include <algorithm>
#include <array>
#include <string>

#include "platform/core/Runtime.h"
#include "platform/data/Reflect.h"
#include "platform/services/WebPages.h"
#include "platform/ui/Text.h"

namespace dig {

namespace {
// Both terms are 2..9 and the sum is at least 10, so every answer has two digits.
constexpr int kSmallestTerm = 2;
constexpr int kLargestTerm = 9;
constexpr int kSmallestSum = 10;
constexpr size_t kAnswerDigits = 2;

// Indexed by the term itself; zero and one are never drawn but keep word and index in step.
constexpr std::array<const char*, 10> kNumberWords = {"zero", "one", "two",   "three", "four",
                                                      "five", "six", "seven", "eight", "nine"};
} // namespace

void ParentalGate::openThroughGate(Component& from, const std::string& url) {
    if (auto* gate = from.runtime().findObjectOfType<ParentalGate>()) gate->ask(url);
    else from.runtime().log().write("web page not opened: this screen has no parental gate");
}

void ParentalGate::ask(const std::string& url) {
    if (url.empty()) {
        runtime().log().write("web page not opened: no address is set");
        return;
    }
    pending_ = url;
    newQuestion();
    if (GameObject* p = panel.get()) p->setActive(true);
}

void ParentalGate::newQuestion() {
    Random& random = runtime().random();
    const int a = random.range(kSmallestTerm, kLargestTerm + 1);
    // The lower bound follows from the first term so that the sum reaches 10: with a = 2, b is 8
    // or 9; with a = 9, b runs from 2 to 9.
    const int b = random.range(std::max(kSmallestTerm, kSmallestSum - a), kLargestTerm + 1);
    answer_ = a + b;
    entered_.clear();
    if (Text* q = question.get())
        q->setText(std::string("Grown-ups only: what is ") + kNumberWords[static_cast<size_t>(a)] + " plus " +
                   kNumberWords[static_cast<size_t>(b)] + "?");
    showTyped();
}

void ParentalGate::showTyped() {
    if (Text* t = typed.get()) t->setText(entered_);
}

void ParentalGate::Digit(int digit) {
    // Without the pending_ test, digits pressed after Cancel() could still match the old answer_.
    if (pending_.empty() || digit < 0 || digit > 9) return;
    entered_.push_back(static_cast<char>('0' + digit));
    showTyped();
    if (entered_.size() < kAnswerDigits) return;
    // entered_ holds exactly two digit characters here, so stoi can neither throw nor overflow.
    // For seven plus eight, 1 then 5 gives 15 and passes.
    if (std::stoi(entered_) != answer_) {
        // A wrong answer brings new numbers and an empty entry, while pending_ stays, so the gate
        // remains open for another try.
        newQuestion();
        return;
    }
    const std::string url = std::move(pending_);
    // A moved-from string has unspecified contents, so it is cleared explicitly to close the
    // question.
    pending_.clear();
    if (GameObject* p = panel.get()) p->setActive(false);
    runtime().service<WebPages>().open(url);
}

void ParentalGate::Erase() {
    // pop_back on an empty string is undefined, and Erase() may come before any digit.
    if (!entered_.empty()) entered_.pop_back();
    showTyped();
}

void ParentalGate::Cancel() {
    pending_.clear();
    entered_.clear();
    if (GameObject* p = panel.get()) p->setActive(false);
}

// The names are separate strings, so renaming a member leaves its registered name unchanged.
DIG_REGISTER_TYPE(ParentalGate, t) {
    t.field("panel", &ParentalGate::panel);
    t.field("question", &ParentalGate::question);
    t.field("typed", &ParentalGate::typed);
    t.method("Digit", &ParentalGate::Digit);
    t.method("Erase", &ParentalGate::Erase);
    t.method("Cancel", &ParentalGate::Cancel);
}

} // namespace dig
