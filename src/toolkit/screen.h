// Text-screen services shared by both tools: the video adapter found at
// start-up, cursor shapes, single-line frames and the alert tone.
#ifndef TOLVANE_TOOLKIT_SCREEN_H_
#define TOLVANE_TOOLKIT_SCREEN_H_

#include <cstdint>

constexpr uint16_t kMonochromeSegment = 0xB000;
constexpr uint16_t kColourSegment = 0xB800;

// Segment of the text screen memory, chosen by the video mode at start-up.
extern uint16_t VideoSegment;
// A mouse driver answered the reset at start-up; no mouse input is used.
extern bool MousePresent;

void DetectVideoAdapter();
void DetectMouse();

void SetCursorShape(uint8_t start_line, uint8_t end_line);
void HideCursor();
void ShowCursor();

// Draws the outline of a single-line frame, one character at a time, and
// leaves the two colours in effect.
void DrawFrame(int16_t left, int16_t top, int16_t right, int16_t bottom,
               int16_t foreground, int16_t background);

// Two tones, 800 Hz for 150 ms and 600 Hz for 100 ms; returns in silence.
void AlertTone();

#endif  // TOLVANE_TOOLKIT_SCREEN_H_
