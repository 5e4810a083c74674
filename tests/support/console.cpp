// Child-process console runs for the tests.
#include "console.h"

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

// Present when the tests are built with AddressSanitizer: a leak check that
// can run before the child ends with _exit, which would skip the usual one.
extern "C" int __lsan_do_recoverable_leak_check() __attribute__((weak));

namespace zemik_test {

namespace {

// Copies the input into an anonymous temporary file and rewinds it, so the child reads it from the
// first byte and sees end of input after the last.
std::FILE* input_file(const std::string& input) {
  std::FILE* in = std::tmpfile();
  if (in == nullptr) throw std::runtime_error("tmpfile failed");
  std::fwrite(input.data(), 1, input.size(), in);
  std::fflush(in);
  std::rewind(in);
  return in;
}

// The child's writes move the file offset it shares with this stream, so the stream is flushed and
// rewound before the whole file is read back.
std::string contents(std::FILE* f) {
  std::fflush(f);
  std::rewind(f);
  std::string s;
  char buf[4096];
  std::size_t got;
  while ((got = std::fread(buf, 1, sizeof buf, f)) > 0) s.append(buf, got);
  return s;
}

// A normal exit gives its own code and death by a signal gives 128 plus the signal number;
// anything else gives -1.
int decode(int wstatus) {
  if (WIFEXITED(wstatus)) return WEXITSTATUS(wstatus);
  if (WIFSIGNALED(wstatus)) return 128 + WTERMSIG(wstatus);
  return -1;
}

// Forks; the child gets in as standard input and out as standard output and
// runs child_main, which must not return.
console_result run_child(const std::string& input, const std::function<void()>& child_main) {
  std::FILE* in = input_file(input);
  std::FILE* out = std::tmpfile();
  if (out == nullptr) throw std::runtime_error("tmpfile failed");
  // Flushing before fork keeps text buffered here from being written a second time by the child.
  std::fflush(stdout);
  std::fflush(stderr);
  pid_t pid = fork();
  if (pid < 0) throw std::runtime_error("fork failed");
  if (pid == 0) {
    // The temporary files become the child's descriptors 0 and 1; clearerr drops any end-of-file
    // or error flag stdin inherited.
    dup2(fileno(in), 0);
    dup2(fileno(out), 1);
    std::clearerr(stdin);
    child_main();
    // Reached only if child_main returns; _exit skips the inherited stdio buffers and atexit
    // handlers.
    _exit(127);
  }
  int wstatus = 0;
  waitpid(pid, &wstatus, 0);
  console_result result{contents(out), decode(wstatus)};
  std::fclose(in);
  std::fclose(out);
  return result;
}

}  // namespace

console_result run_console(const std::function<void()>& body, const std::string& input,
                           unsigned timeout_seconds) {
  return run_child(input, [&] {
    alarm(timeout_seconds);
    body();
    // _exit does not flush stdio, so the body's output is flushed here.
    std::fflush(stdout);
    // The weak symbol is null unless a leak-checking sanitizer is linked in.
    if (__lsan_do_recoverable_leak_check != nullptr && __lsan_do_recoverable_leak_check() != 0)
      _exit(leak_status);
    _exit(0);
  });
}

console_result run_program(const std::string& path, const std::string& input,
                           const std::string& cwd, unsigned timeout_seconds) {
  return run_child(input, [&] {
    // Status 126 marks a failed folder change and 127 a failed exec.
    if (chdir(cwd.c_str()) != 0) _exit(126);
    alarm(timeout_seconds);
    execl(path.c_str(), path.c_str(), static_cast<char*>(nullptr));
    _exit(127);
  });
}

temp_dir::temp_dir() {
  std::string pattern = (std::filesystem::temp_directory_path() / "zemik-XXXXXX").string();
  if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
  path_ = pattern;
}

temp_dir::~temp_dir() {
  std::error_code ec;
  // The error_code overload keeps a failed removal from throwing out of the destructor.
  std::filesystem::remove_all(path_, ec);
}

std::string read_file(const std::string& path) {
  std::ifstream f(path, std::ios::binary);
  std::ostringstream s;
  s << f.rdbuf();
  return s.str();
}

bool file_exists(const std::string& path) {
  struct stat st;
  return stat(path.c_str(), &st) == 0;
}

}  // namespace zemik_test
