#pragma once

#include <QImage>
#include <QString>

namespace kov::test {

// Home-made pictures with the layout the program relies on: fifteen cells
// per sheet, a white-inside mask in column 14, pictures white outside the
// shape. The shape is the set of pixels that PointToCell gives to the cell
// or puts on its edges.
bool InCellShape(int nLevel, int x, int y);
// Inside colour of sprite column c at cell pixel (x, y); the red channel
// carries the column (c * 16 + a small pattern), so a pixel on screen tells
// which column was drawn there and an offset shows as a wrong pattern.
QRgb SpriteColour(int c, int x, int y);
int ColumnOfSpriteColour(QRgb colour);

QImage MakeSheet(int nLevel);
QImage MakeTitle();
QImage MakeLogo();

// Writes "<folder>/pics/<name>.bmp" for all eight pictures except
// pszLeaveOut. Odd levels are saved with a palette, as paint tools do.
void WritePictures(const QString& strProgramFolder, const char* pszLeaveOut = nullptr);

} // namespace kov::test
