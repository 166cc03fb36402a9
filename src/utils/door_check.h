// tl-utils --check: the door's health at a glance. It reads the door in
// the current directory and changes nothing: where the door is, how the
// drives are mapped and which code page is in force, a change a stopped run
// left half-done, TOLVANE.CTL and TOLVANE.CFG, first-release files left
// beside a current door, the category directory with its catalogue, files
// and word total, the temporary files stopped runs left, and the players'
// files. One line for each finding (check_report.h).
#ifndef TOLVANE_UTILS_DOOR_CHECK_H_
#define TOLVANE_UTILS_DOOR_CHECK_H_

// Holds the door's lock while it reads, so that no tool changes the door
// meanwhile, but finishes and clears nothing. The exit code: 0 when the
// door is whole (warnings allowed), 1 when a problem was found or another
// tool holds the door.
int CheckDoor();

#endif  // TOLVANE_UTILS_DOOR_CHECK_H_
