// Runs code or programs as a user at the console would: a given text on
// standard input, standard output captured, the exit status returned.
#ifndef ZEMIK_TESTS_CONSOLE_H
#define ZEMIK_TESTS_CONSOLE_H

#include <functional>
#include <string>
#include <vector>

namespace zemik_test {

struct console_result {
  std::string out;  // everything written to standard output
  int status;       // exit status; 128 + signal number if killed by a signal
};

// The status of a child whose body left memory unreleased (sanitizer builds).
constexpr int leak_status = 99;

// Runs body in a child process with input on standard input (its end is the
// end of input). The status is 0 when body returns; a child that runs longer
// than timeout_seconds is killed (status 128 + SIGALRM).
console_result run_console(const std::function<void()>& body, const std::string& input = "",
                           unsigned timeout_seconds = 30);

// Runs the program at path with the arguments, in the folder cwd, with input
// on standard input.
console_result run_program(const std::string& path, const std::string& input,
                           const std::string& cwd, unsigned timeout_seconds = 60);

// A fresh empty folder under the system's temporary folder, removed with its
// contents when the object goes.
class temp_dir {
 public:
  temp_dir();
  ~temp_dir();
  temp_dir(const temp_dir&) = delete;
  temp_dir& operator=(const temp_dir&) = delete;
  const std::string& path() const { return path_; }
  std::string file(const std::string& name) const { return path_ + "/" + name; }

 private:
  std::string path_;
};

// The whole contents of a file ("" if it cannot be read), and whether it exists.
std::string read_file(const std::string& path);
bool file_exists(const std::string& path);

}  // namespace zemik_test

#endif
