// What the fuzz targets share: standard input taken from a text, standard
// output discarded, a folder of their own to write in, and a pipe fed with
// bytes. Built with clang's libFuzzer and, for the corpus replay, with the
// ordinary compiler.
#ifndef ZEMIK_FUZZ_SUPPORT_H
#define ZEMIK_FUZZ_SUPPORT_H

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>
#include <thread>

namespace zemik_fuzz {

// The file behind standard input, rewritten for every run.
inline std::string& input_path() {
  static std::string path;
  return path;
}

// Standard output goes nowhere (the library prints reports and tables at a
// rate no terminal wants), standard input comes from a file of our own, a
// writer to a closed pipe gets an error instead of a signal, and the work
// happens in a fresh folder, so that saved files and the printer file prn
// stay out of the way.
inline void setup() {
  // A folder in memory where there is one: files are rewritten and removed
  // for every run, which costs milliseconds on a disk.
  std::error_code ec;
  const std::filesystem::path base = std::filesystem::is_directory("/dev/shm", ec) &&
                                             access("/dev/shm", W_OK) == 0
                                         ? std::filesystem::path("/dev/shm")
                                         : std::filesystem::temp_directory_path();
  std::string folder = (base / "zemik-fuzz-XXXXXX").string();
  if (mkdtemp(folder.data()) == nullptr || chdir(folder.c_str()) != 0) std::abort();
  input_path() = folder + "/.stdin";
  static std::string made;
  made = folder;
  std::atexit([] {
    std::error_code ignored;
    std::filesystem::remove_all(made, ignored);
  });
  std::FILE* f = std::fopen(input_path().c_str(), "w");
  if (f == nullptr) std::abort();
  std::fclose(f);
  if (std::freopen(input_path().c_str(), "r", stdin) == nullptr) std::abort();
  if (std::freopen("/dev/null", "w", stdout) == nullptr) std::abort();
  signal(SIGPIPE, SIG_IGN);
}

// Standard input reads text from its start.
inline void set_input(const std::string& text) {
  const int fd = open(input_path().c_str(), O_WRONLY | O_TRUNC);
  if (fd < 0) std::abort();
  for (std::size_t done = 0; done < text.size();) {
    const ssize_t put = write(fd, text.data() + done, text.size() - done);
    if (put <= 0) std::abort();
    done += static_cast<std::size_t>(put);
  }
  close(fd);
  std::clearerr(stdin);
  if (std::fseek(stdin, 0, SEEK_SET) != 0) std::abort();
}

// Removes what a run saved in the work folder. The printer file stays (the
// library keeps it open for the run) but is emptied, so it cannot grow
// without end.
inline void clean_folder() {
  std::fflush(nullptr);
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator(".", ec)) {
    const std::string name = entry.path().filename().string();
    if (name == "prn")
      std::filesystem::resize_file(entry.path(), 0, ec);
    else if (name != ".stdin" && name != ".feed")
      std::filesystem::remove_all(entry.path(), ec);
  }
}

// A stream that cannot seek: a pipe holding the bytes, closed after them.
// Bytes that fit in the pipe are written at once; more are written by a
// thread while the reader reads. Closing the reading end first stops a
// writer the reader left.
class pipe_feed {
 public:
  pipe_feed(const std::uint8_t* data, std::size_t size) {
    int fd[2];
    if (pipe(fd) != 0) std::abort();
    const int out = fd[1];
    auto write_all = [data, size, out] {
      for (std::size_t done = 0; done < size;) {
        const ssize_t put = write(out, data + done, size - done);
        if (put <= 0) break;
        done += static_cast<std::size_t>(put);
      }
      close(out);
    };
    const int capacity = fcntl(out, F_GETPIPE_SZ);
    if (capacity > 0 && size <= static_cast<std::size_t>(capacity))
      write_all();
    else
      writer_ = std::thread(write_all);
    f_ = fdopen(fd[0], "r");
    if (f_ == nullptr) std::abort();
  }
  ~pipe_feed() {
    std::fclose(f_);
    if (writer_.joinable()) writer_.join();
  }
  pipe_feed(const pipe_feed&) = delete;
  pipe_feed& operator=(const pipe_feed&) = delete;
  std::FILE* stream() const { return f_; }

 private:
  std::FILE* f_ = nullptr;
  std::thread writer_;
};

// The bytes as a seekable file (a fresh one for each run).
class file_feed {
 public:
  file_feed(const std::uint8_t* data, std::size_t size) {
    f_ = std::fopen(".feed", "w+b");  // in the work folder
    if (f_ == nullptr) std::abort();
    if (size > 0 && std::fwrite(data, 1, size, f_) != size) std::abort();
    std::rewind(f_);
  }
  ~file_feed() { std::fclose(f_); }
  file_feed(const file_feed&) = delete;
  file_feed& operator=(const file_feed&) = delete;
  std::FILE* stream() const { return f_; }

 private:
  std::FILE* f_ = nullptr;
};

}  // namespace zemik_fuzz

#endif
