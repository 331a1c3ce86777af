#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "crypto/blockcipher.h"

namespace norvane {

// One entry of the algorithm list: the text shown and the component it stands for. A list made
// over components does not own them; whoever made them keeps them alive while it is used.
struct AlgorithmItem {
  std::string text;
  TNrv_blockcipher* cipher = nullptr;
};

// The ordered algorithm choice and its selection, shared by the window and the command-line
// tool. An index of -1 means that nothing is selected.
class AlgorithmList {
 public:
  static constexpr int kNone = -1;

  AlgorithmList() = default;

  // Lists each component under its Algorithm text, in the given order, and selects the first
  // (nothing if the vector is empty).
  explicit AlgorithmList(const std::vector<std::unique_ptr<TNrv_blockcipher>>& components);

  // Every cipher of the table, in its order, the first selected, each component made (and
  // owned by the list) when it is first asked for: a job that keys one cipher builds one.
  // Asking makes the component, so such a list is one thread's.
  static AlgorithmList MadeOnUse();

  void Add(std::string text, TNrv_blockcipher* cipher);
  void Clear() noexcept;

  std::size_t Count() const noexcept { return items_.size(); }
  const AlgorithmItem& Item(std::size_t index) const;  // ListIndexError when out of range
  // Every item, with every component made.
  const std::vector<AlgorithmItem>& Items() const;

  int SelectedIndex() const noexcept { return selected_; }
  // Accepts kNone or an index of an item; anything else raises ListIndexError with it.
  void Select(int index);

  // The component of the selected item; "List index out of bounds (-1)" when none is.
  TNrv_blockcipher& SelectedCipher() const;

  // Index of the item whose text equals name ignoring ASCII letter case, or kNone.
  int IndexOfText(std::string_view name) const noexcept;

 private:
  TNrv_blockcipher& MadeCipher(std::size_t index) const;

  // Made on use: asking is no change that a caller sees. Copies of the list share the
  // components, made or not, as copies of a list over components do.
  mutable std::vector<AlgorithmItem> items_;
  std::shared_ptr<std::vector<std::unique_ptr<TNrv_blockcipher>>> owned_;
  int selected_ = kNone;
};

}  // namespace norvane
