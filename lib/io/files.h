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

// An open output file that a routine writes between checks which may report:
// if the report's handler throws, the file is closed quietly on the way out;
// otherwise the routine ends with close(), which reports a failed write.
class output_file {
 public:
  output_file(const char* name, int mode, const char* fname, const char* shown)
      : f_(open_output(name, mode, fname, shown)), fname_(fname), shown_(shown) {}
  ~output_file() {
    if (f_ != nullptr) std::fclose(f_);
  }
  output_file(const output_file&) = delete;
  output_file& operator=(const output_file&) = delete;

  std::FILE* get() const { return f_; }
  void close() {
    std::FILE* f = f_;
    f_ = nullptr;
    close_output(f, fname_, shown_);
  }

 private:
  std::FILE* f_;
  const char* fname_;
  const char* shown_;
};

// Writes one line "text\n" to the file; false when it could not be opened.
bool put_line(const char* text, const char* file, int mode, const char* fname);

}  // namespace zemik::detail

#endif  // ZEMIK_IO_FILES_H
