#pragma once

namespace kov {

// Music numbers, as the sound set-up numbers its pieces.
inline constexpr int kBgmPlay = 1;
inline constexpr int kBgmCleared = 2;
inline constexpr int kBgmGameOver = 3;
inline constexpr int kBgmTitle = 4;
// The one effect.
inline constexpr int kSeExplosion = 1;

// The four sound cues the game calls at fixed events.
class SoundCues {
public:
    virtual ~SoundCues() = default;
    virtual void PlayBGM(int nBGM, bool bResume) = 0;
    virtual void StopBGM(bool bKeep) = 0;
    virtual void PlaySE(int nSE) = 0;
    virtual void StopSE() = 0;
};

} // namespace kov
