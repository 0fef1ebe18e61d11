#pragma once

#include <array>
#include <memory>

#include <QImage>
#include <QString>

namespace kov {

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
    // frees it. With nScale above 1 the art drawn at that scale
    // (<name>@<nScale>x.bmp) is loaded beside them; a picture whose larger
    // art is missing or of the wrong size is enlarged from its own pixels
    // instead, which keeps every mask true to the point arithmetic.
    PictureLoad LoadPictures(const QString& strProgramFolder, int nScale = 1);
    // Frees every picture; harmless when repeated.
    void Release();

    const QImage& Sheet(int nLevel) const { return *m_pBitmap[static_cast<std::size_t>(nLevel)]; }
    const QImage& Title() const { return *m_pBitmap[psTitle]; }
    const QImage& Logo() const { return *m_pBitmap[psLogo]; }

    // The same pictures Scale() times larger, for the screen composed at
    // that scale; at 1 the pictures above themselves.
    int Scale() const { return m_nScale; }
    const QImage& ScaledSheet(int nLevel) const { return Scaled(static_cast<std::size_t>(nLevel)); }
    const QImage& ScaledTitle() const { return Scaled(psTitle); }
    const QImage& ScaledLogo() const { return Scaled(psLogo); }

private:
    const QImage& Scaled(std::size_t nSlot) const { return m_nScale == 1 ? *m_pBitmap[nSlot] : m_scaled[nSlot]; }
    void LoadScaled(const QString& strProgramFolder);

    std::array<std::unique_ptr<QImage>, kPictureNames.size()> m_pBitmap;
    int m_nScale = 1;
    std::array<QImage, kPictureNames.size()> m_scaled;
};

} // namespace kov
