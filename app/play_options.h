#pragma once

#include <QSettings>

namespace kov {

// The choices the game offers beyond its records file. They live in the
// player's config folder (kovarine/kovarine.conf), never in the save file:
// its 1024 bytes keep their layout so every copy of the game still reads it.
class PlayOptions {
public:
    PlayOptions();

    // Left or middle press on a number whose flags match opens around it.
    bool Chording() const;
    void SetChording(bool bOn);
    // Losing the window's activation during play pauses as a modal window does.
    bool PauseWhenInactive() const;
    void SetPauseWhenInactive(bool bOn);
    // New boards are laid so that logic alone clears them.
    bool NoGuess() const;
    void SetNoGuess(bool bOn);
    // 1, 2 or 3: the play screen's own scale on top of the desktop's.
    int Zoom() const;
    void SetZoom(int nZoom);

private:
    void Store(const char* pszKey, const QVariant& value);

    QSettings m_settings;
};

inline constexpr int kMaxZoom = 3;

} // namespace kov
