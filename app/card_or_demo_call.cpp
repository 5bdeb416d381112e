/*
 * Switches recording between two audio systems. make_wave_in asks problem_ anew at each call and
 * settles on_card_, which name, create_record_file and capture_on_demo_call then follow, whereas
 * make_wave_out keeps to card_at_start_.
 */
#include "app/card_or_demo_call.h"

#include "programstate/user_note.h"

namespace app {

namespace audio = platform::audio;

CardOrDemoCall::CardOrDemoCall(std::string device, std::unique_ptr<audio::AudioSystem> card, CaptureProblem problem,
                               std::unique_ptr<audio::AudioSystem> demo_call, bool card_at_start)
    : device_(std::move(device)), card_(std::move(card)), problem_(std::move(problem)), demo_call_(std::move(demo_call)),
      card_at_start_(card_at_start), on_card_(card_at_start) {}

std::unique_ptr<audio::WaveInDevice> CardOrDemoCall::make_wave_in() {
    const std::string problem = problem_();
    // Read before on_card_ changes, so the card's return is logged once and not at each capture on
    // it.
    const bool was_on_card = on_card_;
    on_card_ = problem.empty();
    // The error stream says why each capture on the demo call is not on the card, and when
    // the card is back.
    if (!on_card_)
        programstate::log_note({problem + " The demo call plays on the line."});
    else if (!was_on_card)
        programstate::log_note({"The capture device \"" + device_ + "\" opens now: the line is the card's."});
    return capturing_system().make_wave_in();
}

std::unique_ptr<audio::WaveOutDevice> CardOrDemoCall::make_wave_out() {
    return (card_at_start_ ? *card_ : *demo_call_).make_wave_out();
}

std::unique_ptr<audio::RecordFile> CardOrDemoCall::create_record_file(const std::string& path) {
    // The file comes from the system the last make_wave_in chose, so the capture device is made
    // first.
    return capturing_system().create_record_file(path);
}

}  // namespace app
