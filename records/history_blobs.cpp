/*
 * Turns presses into fixed ten-byte records and back. Both directions share the same offsets: time
 * at 0, button at 4, effect at 5, j at 6 and k at 8. A change to one must be made in the other,
 * and histories already written would no longer unpack.
 */
#include "records/history_blobs.h"

namespace kov {

namespace {

constexpr std::size_t kPressBytes = 10;

void PutLittle(std::vector<std::uint8_t>& bytes, std::uint32_t nValue, int nBytes)
{
    // Lowest byte first: 0x0102 in two bytes becomes 02 01.
    for (int i = 0; i < nBytes; ++i)
        bytes.push_back(static_cast<std::uint8_t>(nValue >> (8 * i)));
}

std::uint32_t GetLittle(const std::uint8_t* pBytes, int nBytes)
{
    std::uint32_t nValue = 0;
    for (int i = 0; i < nBytes; ++i)
        nValue |= static_cast<std::uint32_t>(pBytes[i]) << (8 * i);
    return nValue;
}

} // namespace

std::vector<std::uint8_t> PackPresses(std::span<const LoggedPress> presses)
{
    std::vector<std::uint8_t> bytes;
    bytes.reserve(presses.size() * kPressBytes);
    for (const LoggedPress& press : presses) {
        PutLittle(bytes, press.dwTime, 4);
        bytes.push_back(static_cast<std::uint8_t>(press.button));
        bytes.push_back(static_cast<std::uint8_t>(press.effect));
        // Going through uint16_t keeps the bits of a negative value: -1 is stored as FF FF, and
        // the int16_t cast in UnpackPresses makes it -1 again.
        PutLittle(bytes, static_cast<std::uint16_t>(press.j), 2);
        PutLittle(bytes, static_cast<std::uint16_t>(press.k), 2);
    }
    return bytes;
}

std::optional<std::vector<LoggedPress>> UnpackPresses(std::span<const std::uint8_t> bytes)
{
    // No bytes at all pass this test and give an empty list, not a failure.
    if (bytes.size() % kPressBytes != 0)
        return std::nullopt;
    std::vector<LoggedPress> presses;
    presses.reserve(bytes.size() / kPressBytes);
    for (std::size_t n = 0; n < bytes.size(); n += kPressBytes) {
        const std::uint8_t* p = bytes.data() + n;
        // Checked before the casts to the enums; Middle and Chorded must stay the highest values
        // for this to hold.
        if (p[4] > static_cast<std::uint8_t>(LoggedButton::Middle) ||
            p[5] > static_cast<std::uint8_t>(PressEffect::Chorded))
            return std::nullopt;
        presses.push_back(LoggedPress{GetLittle(p, 4), static_cast<LoggedButton>(p[4]), static_cast<PressEffect>(p[5]),
                                      static_cast<std::int16_t>(GetLittle(p + 6, 2)),
                                      static_cast<std::int16_t>(GetLittle(p + 8, 2))});
    }
    return presses;
}

} // namespace kov
