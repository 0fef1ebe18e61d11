#include "render/picture_slots.h"

#include <array>

#include <QFile>
#include <QtEndian>

namespace kov {

namespace {

constexpr int kFileHeaderSize = 14;
constexpr int kCoreHeaderSize = 12;
constexpr int kInfoHeaderSize = 40;
using BmpHeader = std::array<char, kFileHeaderSize + kInfoHeaderSize>;

template <typename T>
qint64 ReadLittle(const BmpHeader& header, std::size_t nOffset)
{
    return qFromLittleEndian<T>(header.data() + nOffset);
}

// Qt's BMP reader accepts a file whose pixel data is cut short and leaves
// the missing rows undefined. A damaged picture has to fail like a missing
// one, so the file must hold every byte its header promises.
bool HoldsAllPixelData(const BmpHeader& header, qint64 nHeaderBytes, qint64 nFileSize)
{
    constexpr qint64 kPlainRgb = 0;
    constexpr qint64 kBitFields = 3;
    if (nHeaderBytes < kFileHeaderSize + kCoreHeaderSize)
        return false;
    const qint64 nPixelOffset = ReadLittle<quint32>(header, 10);
    qint64 nWidth = 0;
    qint64 nHeight = 0;
    qint64 nBitCount = 0;
    qint64 nCompression = kPlainRgb;
    qint64 nImageSize = 0;
    if (ReadLittle<quint32>(header, 14) == kCoreHeaderSize) {
        nWidth = ReadLittle<quint16>(header, 18);
        nHeight = ReadLittle<quint16>(header, 20);
        nBitCount = ReadLittle<quint16>(header, 24);
    } else {
        if (nHeaderBytes < kFileHeaderSize + kInfoHeaderSize)
            return false;
        nWidth = qAbs(ReadLittle<qint32>(header, 18));
        nHeight = qAbs(ReadLittle<qint32>(header, 22)); // negative: stored top-down
        nBitCount = ReadLittle<quint16>(header, 28);
        nCompression = ReadLittle<quint32>(header, 30);
        nImageSize = ReadLittle<quint32>(header, 34);
    }
    // Rows are padded to four bytes; compressed data states its own size.
    const bool bUncompressed = nCompression == kPlainRgb || nCompression == kBitFields;
    const qint64 nPixelBytes = bUncompressed ? (nWidth * nBitCount + 31) / 32 * 4 * nHeight : nImageSize;
    return nPixelOffset + nPixelBytes <= nFileSize;
}

bool LoadBitmap(const QString& strPath, QImage& image)
{
    QFile file(strPath);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    BmpHeader header{};
    const qint64 nHeaderBytes = file.peek(header.data(), static_cast<qint64>(header.size()));
    if (!HoldsAllPixelData(header, nHeaderBytes, file.size()) || !image.loadFromData(file.readAll(), "BMP"))
        return false;
    // Paint tools save sheets indexed; the raster operations of cell
    // drawing need every pixel as plain 32-bit colour.
    image = image.convertToFormat(QImage::Format_RGB32);
    return true;
}

} // namespace

bool PictureSlots::LoadPictures(const QString& strProgramFolder)
{
    for (std::size_t i = 0; i < kPictureNames.size(); ++i) {
        m_pBitmap[i] = std::make_unique<QImage>();
        const QString strPath = QStringLiteral("%1/pics/%2.bmp").arg(strProgramFolder, QLatin1String(kPictureNames[i]));
        if (!LoadBitmap(strPath, *m_pBitmap[i]))
            return false;
    }
    return true;
}

void PictureSlots::Release()
{
    for (auto& pBitmap : m_pBitmap)
        pBitmap.reset();
}

} // namespace kov
