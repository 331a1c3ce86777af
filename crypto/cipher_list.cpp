#include "crypto/cipher_list.h"

#include "crypto/cipher_factory.h"

namespace norvane {

std::vector<std::unique_ptr<TNrv_blockcipher>> CreateCipherComponents() {
  std::vector<std::unique_ptr<TNrv_blockcipher>> list;
  for (std::size_t i = 0; i < kCipherCount; ++i) list.push_back(CreateCipher(i));
  return list;
}

}  // namespace norvane
