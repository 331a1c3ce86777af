#include "app/age/age_errors.h"

#include <initializer_list>
#include <string_view>

namespace norvane::age {

namespace {

// Appending keeps GCC 12 from a false -Wrestrict report on literal + string.
std::string Joined(std::initializer_list<std::string_view> parts) {
  std::string text;
  for (const std::string_view part : parts) text.append(part);
  return text;
}

}  // namespace

WorkFactorTooHigh::WorkFactorTooHigh(const std::string& requested, int maximum)
    : AgeError(Joined({"The age file asks for scrypt work factor ", requested,
                       ", more than the allowed maximum of ", std::to_string(maximum),
                       "; a higher maximum work factor opens it"})),
      maximum_(maximum) {}

AgeError DamagedHeader(const std::string& detail) {
  return AgeError(Joined({"Damaged age file: ", detail}));
}

AgeError DamagedPayload(const std::string& detail) {
  return AgeError(Joined({"Damaged or altered age file: ", detail}));
}

AgeError DamagedArmor(const std::string& detail) {
  return AgeError(Joined({"Damaged age armor: ", detail}));
}

}  // namespace norvane::age
