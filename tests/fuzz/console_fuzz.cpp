// Fuzz target: the console answers on arbitrary standard input: the error
// reporter's exit or continue, the range check, prompt, waitkey and the
// display menus with their save dialogues and printing.
//
// An exit is the documented answer to x (and to the end of input at a
// report), never a crash, but it would end the fuzzer. So each input runs in
// the fuzzer's own process with every answer that could end the program
// made harmless and a supply of "c" lines after it (enough for every report
// and pause a step can make), and, when the first byte asks for it, also
// unchanged in a child process, where an exit with the documented status is
// a pass and anything else (a signal, a sanitizer report) a crash.
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string>

#include "support.h"
#include "zemik.h"

using namespace zemik;

namespace {

// Values that print and compare in every interesting way.
Real value(std::uint8_t b) {
  const Real inf = std::numeric_limits<Real>::infinity();
  const Real values[] = {0,       1,        -1,       10,      0.5f,     -FLT_MAX, FLT_MAX,
                         inf,     -inf,     std::nanf(""), 1e38f, -1e-38f, 1.4e-45f, 123456789.f,
                         -0.0f,   3.25f};
  return values[b % (sizeof values / sizeof values[0])];
}

// The parameters of a step, then the name it shows, then what is typed.
struct step {
  std::uint8_t kind;
  std::uint8_t p[8];
  std::string name;
  std::string typed;
};

step parse(const std::uint8_t* data, std::size_t size) {
  step s{};
  std::size_t at = 0;
  s.kind = size > at ? data[at] : 0;
  ++at;
  for (std::uint8_t& b : s.p) b = size > at ? data[at++] : 0;
  // The name: up to 40 characters (its length from p[7]), no NUL.
  const std::size_t length = s.p[7] % 41;
  for (std::size_t k = 0; k < length && at < size; ++k, ++at)
    s.name += data[at] == 0 ? '?' : static_cast<char>(data[at]);
  if (at < size) s.typed.assign(reinterpret_cast<const char*>(data) + at, size - at);
  // Saved files stay in the work folder: no folder separators in names.
  for (char& c : s.typed)
    if (c == '/') c = '_';
  return s;
}

// The step's arrays: m x n (at most 30 x 12) of values picked by p[3].
matrix real_matrix(int m, int n, std::uint8_t pick) {
  matrix A = mat(m, n, "");
  for (int i = 1; i <= m; ++i)
    for (int j = 1; j <= n; ++j) A[i][j] = value(static_cast<std::uint8_t>(pick + 7 * i + 3 * j));
  return A;
}

cmatrix complex_matrix(int m, int n, std::uint8_t pick) {
  cmatrix Z = cmat(m, n, "");
  for (int i = 1; i <= m; ++i)
    for (int j = 1; j <= n; ++j)
      Z[i][j] = {value(static_cast<std::uint8_t>(pick + 7 * i + 3 * j)),
                 value(static_cast<std::uint8_t>(pick + 5 * i + j))};
  return Z;
}

void run(const step& s) {
  const int m = 1 + s.p[1] % 30;
  const int n = 1 + s.p[2] % 12;
  const int flag = s.p[4] & 1;
  const char* name = s.name.c_str();
  switch (s.kind % 8) {
    case 0: {  // a report, then a line read: the rest of the reporter's line
      int code = static_cast<int>(s.p[1]) * 4 + s.p[2] % 4;
      if (s.p[0] & 1) code = 100 + s.p[1] % 5;
      if (s.p[0] & 2) code = 300 + s.p[1] % 13;
      reporterr(code, name, static_cast<int>(s.p[2]) - 128, value(s.p[3]), name);
      waitkey("");
      break;
    }
    case 1:
      checkrange(value(s.p[1]), value(s.p[2]), value(s.p[3]), s.p[4], name);
      waitkey(name);
      break;
    case 2:
      prompt(name, value(s.p[1]), value(s.p[2]), value(s.p[3]));
      break;
    case 3:
      waitkey(name);
      pausekey();
      break;
    case 4: {
      matrix A = real_matrix(m, n, s.p[3]);
      showmat(name, A, m, n, flag);
      freemat(A, m);
      break;
    }
    case 5: {
      cmatrix Z = complex_matrix(m, n, s.p[3]);
      showcmat(name, Z, m, n, flag);
      freecmat(Z, m);
      break;
    }
    case 6: {  // the vector and scalar displays, with counts that may be bad
      const int k = static_cast<int>(s.p[1] % 33) - 2;
      matrix A = real_matrix(k > 0 ? k : 1, 1, s.p[3]);
      cmatrix Z = complex_matrix(k > 0 ? k : 1, 1, s.p[3]);
      vector v = vec(k > 0 ? k : 1, "");
      cvector z = cvec(k > 0 ? k : 1, "");
      for (int i = 1; i <= (k > 0 ? k : 1); ++i) {
        v[i] = A[i][1];
        z[i] = Z[i][1];
      }
      switch (s.p[2] % 4) {
        case 0: showvec(name, v, k, flag); break;
        case 1: showcvec(name, z, k, flag); break;
        case 2: showval(name, v[1]); break;
        default: showcval(name, z[1]); break;
      }
      freevec(v);
      freecvec(z);
      freemat(A, k > 0 ? k : 1);
      freecmat(Z, k > 0 ? k : 1);
      break;
    }
    default: {  // the save dialogue with a caller's buffer of 80
      char buffer[80];
      std::string start = s.name.substr(0, 79);
      for (char& c : start)
        if (c == '/') c = '_';
      std::memcpy(buffer, start.c_str(), start.size() + 1);
      if (s.p[1] & 1) {
        cmatrix Z = complex_matrix(m, n, s.p[3]);
        savecmat(buffer, Z, m, n, name, s.p[2] & 1);
        freecmat(Z, m);
      } else {
        matrix A = real_matrix(m, n, s.p[3]);
        savemat(buffer, A, m, n, name, s.p[2] & 1);
        freemat(A, m);
      }
      if (std::memchr(buffer, '\0', sizeof buffer) == nullptr) std::abort();
      break;
    }
  }
}

// The answers with every way to end the program taken out: x and X (the
// reporter, the menus) and q (the range check) become other letters, and
// "c" lines follow, more than the reports, pauses and questions of any step.
std::string harmless(const std::string& typed) {
  std::string s = typed;
  for (char& c : s) {
    if (c == 'x' || c == 'X') c = 'y';
    if (c == 'q') c = 'Q';
  }
  for (int i = 0; i < 64; ++i) s += "c\n";
  return s;
}

// The status a child leaves when the step ended with an exit: the exit's
// own status moved out of the way of a sanitizer's, or 50 when it returned.
constexpr int exited_base = 40;
constexpr int returned = 50;

void on_exit_status(int status, void*) {
  std::fflush(nullptr);
  _exit(exited_base + status);
}

// The step unchanged in a child: exits with status 0 (the menus' x) or 1
// (the reporter's x or the end of input, the range check's q) pass.
void run_in_child(const step& s) {
  zemik_fuzz::set_input(s.typed);
  std::fflush(nullptr);
  const pid_t child = fork();
  if (child < 0) std::abort();
  if (child == 0) {
    on_exit(on_exit_status, nullptr);
    alarm(20);
    run(s);
    std::fflush(nullptr);
    _exit(returned);
  }
  int status = 0;
  // The fuzzer's own timer interrupts the wait now and then.
  pid_t waited;
  do waited = waitpid(child, &status, 0);
  while (waited < 0 && errno == EINTR);
  if (waited != child) std::abort();
  const bool clean = WIFEXITED(status) && (WEXITSTATUS(status) == returned ||
                                           WEXITSTATUS(status) == exited_base ||
                                           WEXITSTATUS(status) == exited_base + 1);
  if (!clean) {
    std::fprintf(stderr, "console step in a child ended with wait status %#x\n",
                 static_cast<unsigned>(status));
    std::abort();
  }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  zemik_fuzz::setup();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const step s = parse(data, size);
  zemik_fuzz::set_input(harmless(s.typed));
  run(s);
  zemik_fuzz::clean_folder();
  if (s.kind & 0x80) {
    run_in_child(s);
    zemik_fuzz::clean_folder();
  }
  return 0;
}
