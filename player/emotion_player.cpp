/*
 * A framed picture that opens and closes the one shared player window. PlayFile shows the window
 * before loading the recording, because the window's Form_Load puts its status line and sliders
 * back.
 */
#include "player/emotion_player.h"

#include "player/fr_stress_play.h"

namespace player {

EmotionPlayer::EmotionPlayer(std::string name) : PictureBox(std::move(name)) {
    BorderStyle = platform::ui::borderstyle::FixedSingle;
    BackColor = platform::ui::RGB(78, 92, 141);
    Move(0, 0, 480, 480);
}

platform::basic::Variant EmotionPlayer::PlayFile(std::string& FileName) {
    FrStressPlay& window = FR_StressPlay();
    window.Show();
    window.Load_WaveFile(FileName);
    return {};
}

platform::basic::Variant EmotionPlayer::ClosePlayer() {
    // Asked first because FR_StressPlay() would make a window just to close it.
    if (fr_stress_play_exists() && FR_StressPlay().loaded()) FR_StressPlay().unload();
    return {};
}

}  // namespace player
