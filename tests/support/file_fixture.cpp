#include "support/file_fixture.h"

#include <fstream>
#include <stdexcept>

#include "base/file_bytes.h"

namespace exam::fixtures {

std::string ReadFileBytes(const std::filesystem::path& path) {
  std::string bytes;
  // The exam:: is needed, since the bare name finds the one-argument function being defined here.
  exam::ReadFileBytes(path, bytes);  // left empty when the file cannot be read
  return bytes;
}

void WriteFileBytes(const std::filesystem::path& path, std::string_view bytes) {
  std::ofstream out(path, std::ios::binary);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  if (!out) throw std::runtime_error("cannot write " + path.string());
}

}  // namespace exam::fixtures
