// Fuzz target: every reader of data files on arbitrary file contents, read
// from a seekable file and from a pipe; both must give the same arrays.
#include <cstdint>
#include <cstring>
#include <string>

#include "support.h"
#include "zemik.h"

using namespace zemik;

namespace {

// At most this many reader calls per stream; each call reports at most a
// few times, and every report is answered with c.
constexpr int max_calls = 64;

// The bytes of what a reader returned: the counts, then every element (each
// one touched, so that a short array shows), or the line strings.
void add_bytes(std::string& out, const void* p, std::size_t size) {
  out.append(static_cast<const char*>(p), size);
}

template <class T>
void add_vector(std::string& out, handle<T> v, int n) {
  add_bytes(out, &n, sizeof n);
  if (n > 0 && !v) std::abort();  // a count without an array
  for (int i = 1; i <= n; ++i) add_bytes(out, &v[i], sizeof(T));
}

template <class T>
void add_matrix(std::string& out, handle<handle<T>> A, int m, int n) {
  add_bytes(out, &m, sizeof m);
  add_bytes(out, &n, sizeof n);
  if ((m > 0) != (n > 0) || (m > 0 && !A)) std::abort();
  for (int i = 1; i <= m; ++i)
    for (int j = 1; j <= n; ++j) add_bytes(out, &A[i][j], sizeof(T));
}

// Reads blocks with the readers in turn, starting with the one chosen, until
// a reader finds nothing more; returns all that came back.
std::string read_all(std::FILE* f, int first) {
  std::string out;
  for (int call = 0; call < max_calls; ++call) {
    int m = -1, n = -1;
    switch ((first + call) % 6) {
      case 0: {
        vector v = getvec(f, &n);
        add_vector(out, v, n);
        freevec(v);
        if (!v) return out;
        break;
      }
      case 1: {
        cvector z = getcvec(f, &n);
        add_vector(out, z, n);
        freecvec(z);
        if (!z) return out;
        break;
      }
      case 2: {
        matrix A = getmat(f, &m, &n);
        add_matrix(out, A, m, n);
        if (!A) return out;
        freemat(A, m);
        break;
      }
      case 3: {
        cmatrix Z = getcmat(f, &m, &n);
        add_matrix(out, Z, m, n);
        if (!Z) return out;
        freecmat(Z, m);
        break;
      }
      case 4: {
        svector S = getsvec(f, &m, &n);
        add_bytes(out, &m, sizeof m);
        add_bytes(out, &n, sizeof n);
        if (!S) return out;
        // Every string holds n + 1 characters and its NUL: all are touched.
        for (int i = 1; i <= m; ++i) {
          if (S[i][n + 1] != '\0') std::abort();
          add_bytes(out, S[i], static_cast<std::size_t>(n) + 2);
        }
        freesvec(S, m);
        break;
      }
      default: {
        char buf[80];
        std::memset(buf, 0, sizeof buf);
        const int lines = skipcomm(f, '%', buf);
        add_bytes(out, &lines, sizeof lines);
        if (lines < 0) return out;
        if (std::memchr(buf, '\0', sizeof buf) == nullptr) std::abort();
        break;
      }
    }
  }
  return out;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  zemik_fuzz::setup();
  return 0;
}

// The first byte chooses the first reader; the rest is the file.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const int first = data[0] % 6;
  zemik_fuzz::set_input(std::string(4 * max_calls, 'c'));
  std::string from_file, from_pipe;
  {
    zemik_fuzz::file_feed in(data + 1, size - 1);
    from_file = read_all(in.stream(), first);
  }
  zemik_fuzz::set_input(std::string(4 * max_calls, 'c'));
  {
    zemik_fuzz::pipe_feed in(data + 1, size - 1);
    from_pipe = read_all(in.stream(), first);
  }
  // A file and a pipe with the same bytes give the same arrays.
  if (from_file != from_pipe) std::abort();
  return 0;
}
