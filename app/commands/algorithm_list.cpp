#include "app/commands/algorithm_list.h"

#include "app/commands/errors.h"
#include "crypto/cipher_factory.h"

namespace norvane {

namespace {

char AsciiLower(char c) noexcept {
  return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c;
}

bool EqualIgnoringAsciiCase(std::string_view a, std::string_view b) noexcept {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (AsciiLower(a[i]) != AsciiLower(b[i])) return false;
  }
  return true;
}

}  // namespace

AlgorithmList::AlgorithmList(const std::vector<std::unique_ptr<TNrv_blockcipher>>& components) {
  for (const auto& component : components) Add(component->Algorithm(), component.get());
  if (!items_.empty()) selected_ = 0;
}

AlgorithmList AlgorithmList::MadeOnUse() {
  AlgorithmList list;
  for (std::string_view name : kCipherNames) list.Add(std::string(name), nullptr);
  list.owned_ = std::make_shared<std::vector<std::unique_ptr<TNrv_blockcipher>>>(kCipherCount);
  list.selected_ = 0;
  return list;
}

TNrv_blockcipher& AlgorithmList::MadeCipher(std::size_t index) const {
  AlgorithmItem& item = items_[index];
  if (item.cipher == nullptr && owned_ && index < owned_->size()) {
    std::unique_ptr<TNrv_blockcipher>& slot = (*owned_)[index];
    if (!slot) slot = CreateCipher(index);
    item.cipher = slot.get();
  }
  return *item.cipher;
}

void AlgorithmList::Add(std::string text, TNrv_blockcipher* cipher) {
  items_.push_back(AlgorithmItem{std::move(text), cipher});
}

void AlgorithmList::Clear() noexcept {
  items_.clear();
  owned_.reset();
  selected_ = kNone;
}

const std::vector<AlgorithmItem>& AlgorithmList::Items() const {
  for (std::size_t i = 0; i < items_.size(); ++i) MadeCipher(i);
  return items_;
}

const AlgorithmItem& AlgorithmList::Item(std::size_t index) const {
  if (index >= items_.size()) throw ListIndexError(static_cast<int>(index));
  MadeCipher(index);
  return items_[index];
}

void AlgorithmList::Select(int index) {
  if (index < kNone || index >= static_cast<int>(items_.size())) throw ListIndexError(index);
  selected_ = index;
}

TNrv_blockcipher& AlgorithmList::SelectedCipher() const {
  if (selected_ == kNone) throw ListIndexError(kNone);
  return MadeCipher(static_cast<std::size_t>(selected_));
}

int AlgorithmList::IndexOfText(std::string_view name) const noexcept {
  for (std::size_t i = 0; i < items_.size(); ++i) {
    if (EqualIgnoringAsciiCase(items_[i].text, name)) return static_cast<int>(i);
  }
  return kNone;
}

}  // namespace norvane
