// Helpers shared by the data-file, display and plot-script sources.
#ifndef ZEMIK_IO_FILES_H
#define ZEMIK_IO_FILES_H

#include <cstdio>
#include <string>

#include "internal.h"

namespace zemik::detail {

// The name completed to ".m": the last path component loses everything from
// its first dot on and gets ".m".
std::string completed_name(const char* name);

// Opens a file with "w" (mode nonzero) or "a" (mode zero). When it cannot be
// opened, reports 102 under fname with shown as the file name and returns null.
std::FILE* open_output(const char* name, int mode, const char* fname, const char* shown);

// Closes a file written by fname; a write that did not reach the file (a full
// disk, say) is reported with 102 like a file that could not be opened.
void close_output(std::FILE* f, const char* fname, const char* shown);

// Writes one line "text\n" to the file; false when it could not be opened.
bool put_line(const char* text, const char* file, int mode, const char* fname);

}  // namespace zemik::detail

#endif  // ZEMIK_IO_FILES_H
