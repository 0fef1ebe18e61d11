#pragma once

namespace kov {

// The two Japanese gothic faces of the play screen, the dialogs and the
// records windows, fixed pitch and proportional.
inline constexpr const char* kFixedFace = "IPAGothic";
inline constexpr const char* kProportionalFace = "IPAPGothic";

} // namespace kov
