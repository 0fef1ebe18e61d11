#pragma once

namespace kov {

// The four sound cues the game calls at fixed events. Music numbers:
// 1 in game, 2 cleared, 3 game over, 4 title; effect 1 the explosion.
class SoundCues {
public:
    virtual ~SoundCues() = default;
    virtual void PlayBGM(int nBGM, bool bResume) = 0;
    virtual void StopBGM(bool bKeep) = 0;
    virtual void PlaySE(int nSE) = 0;
    virtual void StopSE() = 0;
};

} // namespace kov
