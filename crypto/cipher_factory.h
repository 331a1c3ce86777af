#pragma once

#include <array>
#include <cstddef>
#include <memory>
#include <optional>
#include <string_view>

#include "crypto/blockcipher.h"

namespace norvane {

// The ciphers by their place in the algorithm list, and the Algorithm text of each: the table
// the window's choice and the CLI's `ciphers` show, in this order.
inline constexpr std::array<std::string_view, 6> kCipherNames = {"Blowfish", "Cast128", "Gost",
                                                                 "Rijndael", "Misty1",  "IDEA"};
inline constexpr std::size_t kCipherCount = kCipherNames.size();

// A fresh, unkeyed component of the cipher at index in the table; null when there is none.
// A job builds only the cipher it uses, not all six.
std::unique_ptr<TNrv_blockcipher> CreateCipher(std::size_t index);

// The place in the table of the cipher whose Algorithm text is name (exact letter case).
std::optional<std::size_t> CipherIndex(std::string_view name) noexcept;

}  // namespace norvane
