// Runs a fuzz target on every file of its saved corpus, without the fuzzer:
// the corpus replays as an ordinary test under the ordinary compiler, with
// the sanitizers of the build.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv);
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

int main(int argc, char** argv) {
  // The inputs are read before the target starts, since it may change the
  // current folder.
  std::vector<std::string> paths;
  for (int i = 1; i < argc; ++i) {
    const std::filesystem::path p(argv[i]);
    if (std::filesystem::is_directory(p)) {
      for (const auto& entry : std::filesystem::directory_iterator(p))
        if (entry.is_regular_file()) paths.push_back(entry.path().string());
    } else {
      paths.push_back(p.string());
    }
  }
  std::sort(paths.begin(), paths.end());
  std::vector<std::vector<char>> inputs;
  for (const std::string& path : paths) {
    std::ifstream in(path, std::ios::binary);
    inputs.emplace_back(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  if (inputs.empty()) {
    std::fprintf(stderr, "no corpus files given\n");
    return 1;
  }
  LLVMFuzzerInitialize(&argc, &argv);
  for (const std::vector<char>& input : inputs)
    LLVMFuzzerTestOneInput(reinterpret_cast<const std::uint8_t*>(input.data()), input.size());
  std::fprintf(stderr, "%zu inputs replayed\n", inputs.size());
  return 0;
}
