#include "records/sjis_text.h"

#include <cerrno>
#include <iconv.h>

namespace kov {

namespace {

constexpr std::string_view kReplacement = "\xEF\xBF\xBD"; // U+FFFD

// iconv descriptors carry shift state and are cheap enough to open per
// call; names are twelve bytes, so nothing here is on a hot path.
class Converter {
public:
    Converter(const char* pszTo, const char* pszFrom) : m_hConv(iconv_open(pszTo, pszFrom)) {}
    ~Converter()
    {
        if (IsOpen()) {
            iconv_close(m_hConv);
        }
    }
    Converter(const Converter&) = delete;
    Converter& operator=(const Converter&) = delete;

    bool IsOpen() const { return m_hConv != reinterpret_cast<iconv_t>(-1); }

    // Converts as much as it can; returns false at the first byte it cannot
    // take and leaves pIn pointing there.
    bool Convert(const char*& pIn, std::size_t& nInLeft, std::string& strOut)
    {
        char buffer[256];
        while (nInLeft > 0) {
            char* pOut = buffer;
            std::size_t nOutLeft = sizeof buffer;
            char* pSrc = const_cast<char*>(pIn);
            const std::size_t nResult = iconv(m_hConv, &pSrc, &nInLeft, &pOut, &nOutLeft);
            const bool bStuck = nResult == static_cast<std::size_t>(-1) && errno != E2BIG;
            pIn = pSrc;
            strOut.append(buffer, static_cast<std::size_t>(pOut - buffer));
            if (bStuck) {
                return false;
            }
        }
        return true;
    }

private:
    iconv_t m_hConv;
};

} // namespace

std::string SjisToUtf8(std::string_view strSjis)
{
    Converter converter("UTF-8", "CP932");
    std::string strOut;
    if (!converter.IsOpen()) {
        return strOut;
    }
    const char* pIn = strSjis.data();
    std::size_t nInLeft = strSjis.size();
    while (!converter.Convert(pIn, nInLeft, strOut)) {
        strOut += kReplacement;
        ++pIn;
        --nInLeft;
    }
    return strOut;
}

std::optional<std::string> Utf8ToSjis(std::string_view strUtf8)
{
    Converter converter("CP932", "UTF-8");
    if (!converter.IsOpen()) {
        return std::nullopt;
    }
    std::string strOut;
    const char* pIn = strUtf8.data();
    std::size_t nInLeft = strUtf8.size();
    if (!converter.Convert(pIn, nInLeft, strOut)) {
        return std::nullopt;
    }
    return strOut;
}

} // namespace kov
