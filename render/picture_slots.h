#pragma once

#include <array>
#include <memory>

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
};

// A picture object that cannot be had and a file that cannot be loaded end
// the program with different texts.
enum class PictureLoad { Loaded, NoMemory, FileFailed };

// The picture slots m_pBitmap, each owning its picture: the title and the
// logo are drawn from their own slots, so nothing is freed twice, and a
// second LoadPictures replaces what the first one loaded.
class PictureSlots {
public:
    // Loads the eight BMP files in order and stops at the first that fails
    // (no memory for its object; missing, unreadable, not a BMP); what was
    // loaded so far stays owned until Release, so the caller's fatal path
    // frees it.
    PictureLoad LoadPictures(const QString& strProgramFolder);
    // Frees every picture; harmless when repeated.
    void Release();

    const QImage& Sheet(int nLevel) const { return *m_pBitmap[static_cast<std::size_t>(nLevel)]; }
    const QImage& Title() const { return *m_pBitmap[psTitle]; }
    const QImage& Logo() const { return *m_pBitmap[psLogo]; }

private:
    std::array<std::unique_ptr<QImage>, kPictureNames.size()> m_pBitmap;
};

} // namespace kov
