// Message box for tests: records every box and answers from a script, else with the
// default button. Can run a hook while "open" (the loop pumps behind a real modal box).
#pragma once

#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "platform/ui/message_box.h"

namespace platform::ui {

class FakeMessageBox : public MessageBoxService {
public:
    struct Shown {
        std::string prompt;
        int32_t buttons;
        std::string title;
        const Form* owner = nullptr;  // the parent window it was shown over, if one was named
    };

    FakeMessageBox();  // installs itself
    ~FakeMessageBox() override;

    int16_t show(const std::string& prompt, int32_t buttons, const std::string& title) override;
    int16_t show_over(const Form& owner, const std::string& prompt, int32_t buttons,
                      const std::string& title) override;

    // The next boxes answer these, in order (an answer the box does not offer is refused).
    void answer(int16_t a) { answers_.push_back(a); }
    // Runs inside every box before it answers: a test can advance the loop's clock.
    void while_open(std::function<void(const Shown&)> hook) { hook_ = std::move(hook); }

    const std::vector<Shown>& shown() const { return shown_; }
    const Shown& last() const { return shown_.back(); }
    void clear() { shown_.clear(); }

private:
    int16_t answer_box(Shown box);

    std::deque<int16_t> answers_;
    std::vector<Shown> shown_;
    std::function<void(const Shown&)> hook_;
};

}  // namespace platform::ui
