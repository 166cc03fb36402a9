// The two repairs of the catalogue a sysop can make from the command line:
// tl-utils --recount and tl-utils --remove NAME. Each holds the door (which
// first finishes what a stopped run left), works in the category directory
// that TOLVANE.CFG names, says what it did in report lines, and gives the
// exit code: 0 done, 1 nothing changed (the reason said).
#ifndef TOLVANE_UTILS_DOOR_REPAIRS_H_
#define TOLVANE_UTILS_DOOR_REPAIRS_H_

// Rewrites TOLVANE.SIZ as the sum of the words of the files the catalogue
// names, and says the old and the new total. A catalogued file that cannot
// be counted stops it, named, and nothing is written.
int RecountDoor();

// Takes the record `name` out of TOLVANE.CAT, the others staying in their
// order, and its file's words out of TOLVANE.SIZ: both files change
// together or neither does, across a kill or a power cut too (the door's
// journal names the change). The name is taken upper-cased, as A stores
// names; a record in another case is found as typed. The category file
// itself stays. When its words cannot be counted (the file is gone), the
// total becomes the sum of the other catalogued files' words; when those
// cannot all be counted either, TOLVANE.SIZ stays as it was.
int RemoveFromCatalogue(const char* name);

#endif  // TOLVANE_UTILS_DOOR_REPAIRS_H_
