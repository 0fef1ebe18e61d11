/*
 * Builds the settings block for a new file, starting from zeros.
 */
#include "records/settings_block.h"

namespace kov {

SettingsBlock NewFileSettings()
{
    SettingsBlock block{};
    block[settings::bSoundEffect] = 1;
    block[settings::bMusic] = 1;
    return block;
}

} // namespace kov
