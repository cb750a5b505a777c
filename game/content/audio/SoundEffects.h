// The game's short sound effects, each under a second and a half, mono, at the
// same peak. Names follow the clips they become under "AudioClips/".
#pragma once

#include <vector>

namespace game::synth {

constexpr float kEffectPeak = 0.9f;

std::vector<float> ButtonClick();     // "button": a soft pop
std::vector<float> RewardChime();     // "adddaysignreward": a coin-like two-note chime
std::vector<float> UpgradeArpeggio(); // "upgradelevel": a rising major arpeggio
std::vector<float> WinFanfare();      // "gameover": a short brass fanfare
std::vector<float> SpeedWhoosh();     // "speedup": a rising rush of air
std::vector<float> PropPickUp();      // "addpropbuff": a bright sparkle
std::vector<float> BubbleWobble();    // "adddebuffbubble": rising bubbles with a wobble
std::vector<float> SlowDownSigh();    // "adddebuffretard": a falling, sad two-note slide
std::vector<float> CrashThud();       // "colliderenter": a low thud with a crunch
std::vector<float> PageFlip();        // "BookState": a paper flick
std::vector<float> WaterDrop();       // "AudioWater": a drop into water

} // namespace game::synth
