// Holding the door while a tool changes its files, so that no two tools
// change one door at once. Every hold first finishes a change of two files
// that a stopped run left half-done (door_journal.h), and clears the
// temporary files that stopped runs left in the door's directory and in its
// category directory: while the door is held, no tool at work needs them.
#ifndef TOLVANE_FORMATS_DOOR_HOLD_H_
#define TOLVANE_FORMATS_DOOR_HOLD_H_

#include "platform/dos.h"
#include "platform/short_string.h"

// door: the door's directory in full, "" for the current one. False when
// another tool keeps the door busy. A failure to hold it, or to finish the
// change a journal names, ends the program with a message.
bool HoldDoor(const dos::Path& door, dos::Handle& lock);
void ReleaseDoor(dos::Handle lock);

// What the holds of this run finished for a stopped run, for the screen;
// empty when nothing. The screen that shows it clears it.
extern ShortString<255> FinishedChange;

#endif  // TOLVANE_FORMATS_DOOR_HOLD_H_
