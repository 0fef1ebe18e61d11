#include "app/play_options.h"

#include <algorithm>

namespace kov {

namespace {

const char* const kKeyChording = "Game/Chording";
const char* const kKeyPauseWhenInactive = "Game/PauseWhenInactive";
const char* const kKeyNoGuess = "Game/NoGuess";
const char* const kKeyZoom = "View/Zoom";

} // namespace

PlayOptions::PlayOptions() : m_settings(QStringLiteral("kovarine"), QStringLiteral("kovarine")) {}

bool PlayOptions::Chording() const { return m_settings.value(kKeyChording, true).toBool(); }

void PlayOptions::SetChording(bool bOn) { Store(kKeyChording, bOn); }

bool PlayOptions::PauseWhenInactive() const { return m_settings.value(kKeyPauseWhenInactive, true).toBool(); }

void PlayOptions::SetPauseWhenInactive(bool bOn) { Store(kKeyPauseWhenInactive, bOn); }

bool PlayOptions::NoGuess() const { return m_settings.value(kKeyNoGuess, false).toBool(); }

void PlayOptions::SetNoGuess(bool bOn) { Store(kKeyNoGuess, bOn); }

int PlayOptions::Zoom() const
{
    // A hand-edited value out of range falls back to the nearest one we offer.
    return std::clamp(m_settings.value(kKeyZoom, 1).toInt(), 1, kMaxZoom);
}

void PlayOptions::SetZoom(int nZoom) { Store(kKeyZoom, std::clamp(nZoom, 1, kMaxZoom)); }

void PlayOptions::Store(const char* pszKey, const QVariant& value)
{
    m_settings.setValue(pszKey, value);
    // Written at once: a copy of the game started next, or a crash, must
    // not lose the choice.
    m_settings.sync();
}

} // namespace kov
