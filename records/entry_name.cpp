/*
 * Judges and pads names by their CP932 byte count, not by characters.
 */
#include "records/entry_name.h"

#include <algorithm>

#include "records/record_tables.h"
#include "records/sjis_text.h"

namespace kov {

bool IsBlankName(std::string_view strSjis)
{
    // Without the cast, bytes from 0x80 up would be negative where char is signed and count as
    // blank. An empty name is blank too.
    return std::all_of(strSjis.begin(), strSjis.end(), [](char c) { return static_cast<unsigned char>(c) <= 32; });
}

std::string PadName(std::string_view strSjis)
{
    std::string strName(strSjis);
    if (strName.size() < static_cast<std::size_t>(kNameBytes)) {
        strName.resize(kNameBytes, ' ');
    }
    return strName;
}

bool FitsNameField(std::string_view strUtf8)
{
    const std::optional<std::string> strSjis = Utf8ToSjis(strUtf8);
    return strSjis && strSjis->size() <= static_cast<std::size_t>(kNameBytes);
}

} // namespace kov
