#pragma once

#include <array>

#include <QImage>
#include <QString>

#include "game/ui_text.h"

namespace kov {

inline constexpr const char* kTextImageLoadFailed = UiText("イメージ読み込みに失敗しました！");

// File names under "<program folder>/pics/", in load order; the first six
// are the cell sheets of levels 0 to 5.
inline constexpr std::array<const char*, 8> kPictureNames{"hexas0", "hexas1", "hexas2", "hexas3",
                                                          "hexas4", "hexas5", "title",  "logo"};

enum PictureSlot {
    psTitle = 6,
    psLogo = 7,
    // Second references to the title and the logo: what the screen draws
    // from. They are never released on their own.
    psTitleView = 8,
    psLogoView = 9,
    psSlotCount = 10,
};

// A picture object that cannot be had and a file that cannot be loaded end
// the program with different texts.
enum class PictureLoad { Loaded, NoMemory, FileFailed };

// The ten picture slots m_pBitmap: slots 0..7 own what they point at,
// slots 8 and 9 alias 6 and 7.
class PictureSlots {
public:
    PictureSlots() = default;
    PictureSlots(const PictureSlots&) = delete;
    PictureSlots& operator=(const PictureSlots&) = delete;
    ~PictureSlots() { Release(); }

    // Loads the eight BMP files in order and stops at the first that fails
    // (no memory for its object; missing, unreadable, not a BMP); what was
    // loaded so far stays owned until Release, so the caller's fatal path
    // frees it.
    PictureLoad LoadPictures(const QString& strProgramFolder);
    // Frees slots 0..7 exactly once and clears all ten.
    void Release();

    const QImage& Sheet(int nLevel) const { return *m_pBitmap[static_cast<std::size_t>(nLevel)]; }
    const QImage& Title() const { return *m_pBitmap[psTitleView]; }
    const QImage& Logo() const { return *m_pBitmap[psLogoView]; }

private:
    std::array<QImage*, psSlotCount> m_pBitmap{};
};

} // namespace kov
