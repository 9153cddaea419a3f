/*
 * Computes SHA-256 digests with OpenSSL and writes them as hexadecimal text; FileSha256 reads the
 * whole file into memory and passes its bytes to Sha256Hex.
 */
#include "records/file_digest.h"

#include <openssl/evp.h>

#include <array>
#include <fstream>
#include <iterator>
#include <memory>

namespace exam {

// Returns an empty string when an OpenSSL step fails, which FileSha256 turns into no value.
std::string Sha256Hex(std::string_view bytes) {
  std::array<unsigned char, EVP_MAX_MD_SIZE> digest{};
  unsigned int length = 0;
  const std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> context(EVP_MD_CTX_new(),
                                                                        &EVP_MD_CTX_free);
  if (!context || EVP_DigestInit_ex(context.get(), EVP_sha256(), nullptr) != 1 ||
      EVP_DigestUpdate(context.get(), bytes.data(), bytes.size()) != 1 ||
      EVP_DigestFinal_ex(context.get(), digest.data(), &length) != 1) {
    return {};
  }
  static constexpr char kHex[] = "0123456789abcdef";
  std::string hex;
  for (unsigned int i = 0; i < length; ++i) {
    // The high half goes first: byte 0xAF becomes "af", and the 32 bytes of a digest give 64
    // digits.
    hex.push_back(kHex[digest[i] >> 4]);
    hex.push_back(kHex[digest[i] & 15]);
  }
  return hex;
}

std::optional<std::string> FileSha256(const std::filesystem::path& path) {
  // Binary mode keeps line ends from being converted, which would change the digest.
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (in.bad()) return std::nullopt;
  const std::string hex = Sha256Hex(bytes);
  if (hex.empty()) return std::nullopt;
  return hex;
}

}  // namespace exam
