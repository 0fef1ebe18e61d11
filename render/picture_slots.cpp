/*
 * Loads the program's BMP pictures and, for a larger scale, their enlarged counterparts.
 * LoadPictures fills the 1x slots and stops at the first failure; LoadScaled runs only once all of
 * them are in, because it takes its expected sizes and its fallback pixels from those slots. Both
 * read through LoadBitmap, which hands back 32-bit RGB.
 */
#include "render/picture_slots.h"

#include <array>
#include <new>

#include <QFile>

#include "render/bmp_header.h"

namespace kov {

namespace {

bool LoadBitmap(const QString& strPath, QImage& image)
{
    QFile file(strPath);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    std::array<char, kBmpHeaderBytes> header{};
    // Peeking leaves the read position at the start, so readAll below still returns the header
    // along with the pixels.
    const qint64 nHeaderBytes = file.peek(header.data(), static_cast<qint64>(header.size()));
    if (nHeaderBytes < 0 ||
        !HoldsAllPixelData(reinterpret_cast<const std::uint8_t*>(header.data()), static_cast<std::size_t>(nHeaderBytes),
                           static_cast<std::uint64_t>(file.size())) ||
        !image.loadFromData(file.readAll(), "BMP"))
        return false;
    // Paint tools save sheets indexed; the raster operations of cell
    // drawing need every pixel as plain 32-bit colour.
    image = image.convertToFormat(QImage::Format_RGB32);
    return true;
}

} // namespace

PictureLoad PictureSlots::LoadPictures(const QString& strProgramFolder, int nScale)
{
    m_nScale = nScale;
    for (std::size_t i = 0; i < kPictureNames.size(); ++i) {
        // The nothrow form yields null when memory runs out, which becomes a return value instead
        // of an exception.
        m_pBitmap[i].reset(new (std::nothrow) QImage);
        if (m_pBitmap[i] == nullptr)
            return PictureLoad::NoMemory;
        const QString strPath = QStringLiteral("%1/pics/%2.bmp").arg(strProgramFolder, QLatin1String(kPictureNames[i]));
        if (!LoadBitmap(strPath, *m_pBitmap[i]))
            return PictureLoad::FileFailed;
    }
    if (m_nScale > 1)
        LoadScaled(strProgramFolder);
    return PictureLoad::Loaded;
}

void PictureSlots::LoadScaled(const QString& strProgramFolder)
{
    for (std::size_t i = 0; i < kPictureNames.size(); ++i) {
        const QImage& picture = *m_pBitmap[i];
        // A 100 by 40 picture at scale 3 needs art of exactly 300 by 120, because source
        // rectangles are 1x rectangles multiplied by the scale.
        const QSize size = picture.size() * m_nScale;
        const QString strPath = QStringLiteral("%1/pics/%2@%3x.bmp")
                                    .arg(strProgramFolder, QLatin1String(kPictureNames[i]))
                                    .arg(m_nScale);
        // The larger art is ours, not the design's: without it the game
        // still plays, only less sharp.
        if (!LoadBitmap(strPath, m_scaled[i]) || m_scaled[i].size() != size)
            m_scaled[i] = picture.scaled(size, Qt::IgnoreAspectRatio, Qt::FastTransformation);
    }
}

// The slots are null afterwards, so Sheet, Title and Logo need a new LoadPictures first.
void PictureSlots::Release()
{
    for (auto& pBitmap : m_pBitmap)
        pBitmap.reset();
    for (QImage& scaled : m_scaled)
        scaled = QImage();
}

} // namespace kov
