#pragma once

#include <cstdint>
#include <vector>

#include "sound/formats/wave_file.h"

namespace kov {

// Converts an effect's samples to the engine's format (22050 Hz, 16-bit,
// stereo, interleaved). False when the format is one we cannot convert,
// there is not one whole frame, or the effect lasts longer than a minute.
// Memory that runs out all the same shows as std::bad_alloc.
bool ConvertToDeviceFormat(const WaveFormat& format, const std::vector<uint8_t>& vSamples,
                           std::vector<int16_t>& vFrames);

} // namespace kov
