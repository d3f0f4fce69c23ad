// The 640 x 480, 16-colour graphics device: one palette index (0..15) per pixel, a palette of
// 16 registers holding 6-bit colour values, and the drawing state. Every operation clips to
// the screen. Coordinates are pixels, (0, 0) top left.
#pragma once
#include <cstdint>
#include <string>

#include "platform/types.h"

constexpr int kScreenW = 640;
constexpr int kScreenH = 480;

// GraphResult values.
constexpr Integer grOk = 0;
constexpr Integer grNotDetected = -2;
// Line styles and thickness.
constexpr Word SolidLn = 0;
constexpr Word NormWidth = 1;
constexpr Word ThickWidth = 3;
// Fill pattern.
constexpr Word SolidFill = 1;
// PutImage mode.
constexpr Word CopyPut = 0;
// Text justification and direction.
constexpr Word LeftText = 0, CenterText = 1, RightText = 2;
constexpr Word BottomText = 0, TopText = 2;
constexpr Word HorizDir = 0;
// Fonts: 0 the 8 x 8 bitmap font, 7 the stroked script font, 8 the stroked complex font.
constexpr Word DefaultFont = 0, TriplexScrFont = 7, ComplexFont = 8;

// Opens the device (driver 0 detects). Sets GraphResult to grOk, or grNotDetected when the
// backend has no display. The path is where the period program looked for its driver files;
// fonts are built in, so it is ignored.
void InitGraph(Integer& driver, Integer& mode, const std::string& path);
// The result of the last InitGraph.
Integer GraphResult();
// Leaves graphics mode: the window closes, and console text written afterwards is what remains.
void CloseGraph();
// Clears the screen to colour 0 and moves the current position to (0, 0).
void ClearDevice();

// Sets the drawing colour used by lines, outlines and text.
void SetColor(Word color);
Word GetColor();
// Solid lines only; thickness 1 (NormWidth) or 3 (ThickWidth, centred on the coordinates).
void SetLineStyle(Word style, Word pattern, Word thickness);
// Solid fill in the given colour.
void SetFillStyle(Word pattern, Word color);

// Fills the rectangle (x1, y1)-(x2, y2), both corners included, with the fill colour.
void Bar(Integer x1, Integer y1, Integer x2, Integer y2);
// Draws a line in the drawing colour and line thickness.
void Line(Integer x1, Integer y1, Integer x2, Integer y2);
// Draws the outline of the rectangle in the drawing colour and line thickness.
void Rectangle(Integer x1, Integer y1, Integer x2, Integer y2);
// Sets the current position.
void MoveTo(Integer x, Integer y);
// Draws a line from the current position to (x, y) and moves there.
void LineTo(Integer x, Integer y);
// Draws a circular arc centred on (x, y), counter-clockwise from stangle to endangle degrees
// (0 = positive x axis), in the drawing colour and line thickness.
void Arc(Integer x, Integer y, Word stangle, Word endangle, Word radius);
// Fills the 4-connected region of pixels that are not the border colour, around (x, y),
// with the fill colour. A seed on a border pixel fills nothing.
void FloodFill(Integer x, Integer y, Word border);
// Sets one pixel.
void PutPixel(Integer x, Integer y, Word color);
// Reads one pixel (0 outside the screen).
Word GetPixel(Integer x, Integer y);

// Bytes needed to save the rectangle with GetImage; 0 when that would exceed 65,535 bytes.
Word ImageSize(Integer x1, Integer y1, Integer x2, Integer y2);
// Copies the rectangle into bitmap (ImageSize bytes).
void GetImage(Integer x1, Integer y1, Integer x2, Integer y2, void* bitmap);
// Copies a saved image to the screen with its top left corner at (x, y). Keeps a period pace.
void PutImage(Integer x, Integer y, const void* bitmap, Word mode);

// Font, direction (horizontal only) and size (0 draws like 1).
void SetTextStyle(Word font, Word direction, Word size);
// Horizontal (Left/Center/RightText) and vertical (Bottom/Center/TopText) justification.
void SetTextJustify(Word horiz, Word vert);
// Draws text at (x, y) by the justification, in the drawing colour.
void OutTextXY(Integer x, Integer y, const std::string& text);
// Width and height of text in the current style, in pixels.
Word TextWidth(const std::string& text);
Word TextHeight(const std::string& text);

// The video service that sets one palette register (entry 0..15) to a 6-bit colour value
// (only the low 6 bits count). The palette is applied when the picture is presented, so a
// change recolours what is already on the screen.
void SetPaletteRegister(Byte entry, Byte value);

namespace platform {
// The framebuffer and palette, for the backends and for tests.
const std::uint8_t* Framebuffer();       // kScreenW * kScreenH palette indices
const std::uint8_t* PaletteRegisters();  // 16 six-bit values
// RGB of a 6-bit colour value (bits 0..2 blue, green, red at 2/3; bits 3..5 at 1/3).
std::uint32_t RgbOfColourValue(std::uint8_t value);  // 0x00RRGGBB
// The 16-colour default palette's register values.
extern const std::uint8_t kDefaultPalette[16];
// A fresh device: cleared framebuffer, default palette and drawing state (StartMachine).
void ResetDevice();
// Counts framebuffer changes, so a backend presents only when something changed.
std::uint64_t FrameGeneration();
}  // namespace platform
