#pragma once

#include <QColor>

// Every colour of the artwork in one place. The cell colours are chosen
// around the play screen's own panel blues so that the board and the side
// panel read as one picture.
namespace artgen::palette {

// The play screen's colours (the program draws these itself).
inline const QColor kPanel{173, 197, 230};
inline const QColor kFrame{66, 156, 255};
inline const QColor kBevelDark{99, 115, 132};
inline const QColor kBevelLight{197, 222, 255};
inline const QColor kTextFace{115, 115, 115};
inline const QColor kTextShadow{41, 41, 41};

// Shared by every picture so that the honeycomb lines look the same
// whichever neighbour was drawn last.
inline const QColor kOutline{46, 62, 96};

inline const QColor kRaisedTop{150, 186, 238};
inline const QColor kRaisedBottom{100, 140, 210};
inline const QColor kRaisedLight{238, 246, 255};
inline const QColor kRaisedShade{44, 70, 124};

inline const QColor kSunkTop{212, 221, 236};
inline const QColor kSunkBottom{233, 238, 247};
inline const QColor kSunkShade{138, 154, 182};
inline const QColor kSunkLight{255, 255, 255};

inline const QColor kBlastCore{255, 236, 140};
inline const QColor kBlastMid{255, 128, 40};
inline const QColor kBlastRed{222, 36, 28};
inline const QColor kBlastRim{150, 16, 20};

inline const QColor kStone{94, 114, 144};
inline const QColor kStoneLight{184, 200, 222};
inline const QColor kStoneShade{34, 44, 62};

// Counts 1 to 6.
inline const QColor kCount[6] = {
    {28, 78, 220}, // 1 blue
    {18, 128, 36}, // 2 green
    {212, 28, 28}, // 3 red
    {92, 28, 170}, // 4 violet
    {150, 72, 6},  // 5 brown
    {0, 124, 140}, // 6 teal
};

inline const QColor kFlagCloth{228, 32, 36};
inline const QColor kFlagClothDark{160, 14, 20};
inline const QColor kFlagPole{52, 52, 64};
inline const QColor kQuestion{255, 216, 60};
inline const QColor kQuestionEdge{92, 64, 0};
inline const QColor kMineBody{22, 22, 28};
inline const QColor kMineSheen{120, 124, 140};
inline const QColor kMineGlint{255, 255, 255};
// A wrong flag: the flag faded to a ghost of itself under a red cross with
// a dark rim, so it is told from a standing flag by colour and by outline
// even at the smallest cells.
inline const QColor kFlagClothFaded{212, 128, 134};
inline const QColor kFlagClothFadedDark{186, 104, 112};
inline const QColor kFlagPoleFaded{118, 124, 142};
inline const QColor kCross{226, 18, 24};
inline const QColor kCrossRim{92, 0, 6};

} // namespace artgen::palette
