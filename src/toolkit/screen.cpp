// Text-screen services: adapter and mouse detection, cursor, frame, tone.
#include "toolkit/screen.h"

#include "platform/console.h"

// Colour until DetectVideoAdapter has run.
uint16_t VideoSegment = kColourSegment;
bool MousePresent = false;

namespace {

constexpr uint8_t kTopLeft = 218, kHorizontal = 196, kTopRight = 191;
constexpr uint8_t kBottomLeft = 192, kBottomRight = 217, kVertical = 179;

void PutAt(int column, int row, uint8_t glyph) {
  GotoXY(column, row);
  WriteChar(glyph);
}

}  // namespace

void DetectVideoAdapter() {
  // Mode 7 is the monochrome text mode; every other mode takes the colour segment.
  VideoSegment = GetVideoMode() == 7 ? kMonochromeSegment : kColourSegment;
}

void DetectMouse() {
  // The reset is tried only when a driver is installed, and a zero answer counts as no mouse.
  MousePresent = MouseDriverInstalled() && ResetMouseDriver() != 0;
}

void SetCursorShape(uint8_t start_line, uint8_t end_line) { SetCursorType(start_line, end_line); }

// A start line below the end line, which the tests show leaves the cursor hidden.
void HideCursor() { SetCursorShape(14, 0); }

void ShowCursor() {
  // Each pair is the bottom two lines of that adapter's character cell.
  if (VideoSegment == kMonochromeSegment)
    SetCursorShape(12, 13);
  else
    SetCursorShape(6, 7);
}

// Nothing is clipped: corners go first, then the edges, so in a frame narrower or shorter than
// three cells later corners overwrite earlier ones.
void DrawFrame(int16_t left, int16_t top, int16_t right, int16_t bottom,
               int16_t foreground, int16_t background) {
  SetTextColor(static_cast<uint8_t>(foreground));
  SetTextBackground(static_cast<uint8_t>(background));
  PutAt(left, top, kTopLeft);
  for (int x = left + 1; x <= right - 1; ++x) PutAt(x, top, kHorizontal);
  PutAt(right, top, kTopRight);
  PutAt(left, bottom, kBottomLeft);
  for (int x = left + 1; x <= right - 1; ++x) PutAt(x, bottom, kHorizontal);
  PutAt(right, bottom, kBottomRight);
  for (int y = top + 1; y <= bottom - 1; ++y) PutAt(left, y, kVertical);
  for (int y = top + 1; y <= bottom - 1; ++y) PutAt(right, y, kVertical);
}

void AlertTone() { SoundAlert(); }
