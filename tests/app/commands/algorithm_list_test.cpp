#include <gtest/gtest.h>

#include "app/commands/algorithm_list.h"
#include "app/commands/errors.h"
#include "crypto/cipher_list.h"
#include "tests/support/expect_error.h"

namespace norvane {
namespace {

TEST(AlgorithmList, ListsEveryComponentInOrderAndSelectsTheFirst) {
  const auto components = CreateCipherComponents();
  AlgorithmList list(components);
  ASSERT_EQ(list.Count(), components.size());
  EXPECT_EQ(list.SelectedIndex(), 0);
  for (std::size_t i = 0; i < components.size(); ++i) {
    EXPECT_EQ(list.Item(i).text, components[i]->Algorithm());
    EXPECT_EQ(list.Item(i).cipher, components[i].get());
    std::string upper = components[i]->Algorithm();
    for (auto& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    EXPECT_EQ(list.IndexOfText(upper), static_cast<int>(i));
    list.Select(static_cast<int>(i));
    EXPECT_EQ(&list.SelectedCipher(), components[i].get());
  }
  EXPECT_EQ(list.IndexOfText("Blow"), AlgorithmList::kNone);
}

TEST(AlgorithmList, MadeOnUseListsTheTableInOrder) {
  AlgorithmList list = AlgorithmList::MadeOnUse();
  const auto components = CreateCipherComponents();
  ASSERT_EQ(list.Count(), components.size());
  EXPECT_EQ(list.SelectedIndex(), 0);
  for (std::size_t i = 0; i < components.size(); ++i) {
    list.Select(static_cast<int>(i));
    TNrv_blockcipher& selected = list.SelectedCipher();
    EXPECT_EQ(selected.Algorithm(), components[i]->Algorithm());
    EXPECT_EQ(list.Item(i).text, components[i]->Algorithm());
    EXPECT_EQ(list.Item(i).cipher, &selected);
  }
}

TEST(AlgorithmList, CopiesOfAMadeOnUseListShareTheirComponents) {
  const AlgorithmList list = AlgorithmList::MadeOnUse();
  const TNrv_blockcipher* first = list.Item(0).cipher;
  const AlgorithmList copy = list;
  EXPECT_EQ(copy.Item(0).cipher, first);
  // Made through the copy first, then asked of the original: one component.
  const TNrv_blockcipher* viaCopy = copy.Item(3).cipher;
  EXPECT_EQ(list.Item(3).cipher, viaCopy);
  for (const AlgorithmItem& item : copy.Items()) EXPECT_EQ(item.cipher->Algorithm(), item.text);
}

TEST(AlgorithmList, OutOfRangeIndexesAreListErrors) {
  const auto components = CreateCipherComponents();
  AlgorithmList list(components);
  const int count = static_cast<int>(list.Count());
  EXPECT_THROW_MESSAGE(list.Select(count), ListIndexError,
                       "List index out of bounds (" + std::to_string(count) + ")");
  EXPECT_THROW_MESSAGE(list.Select(-2), ListIndexError, "List index out of bounds (-2)");
  EXPECT_EQ(list.SelectedIndex(), 0);
  list.Select(AlgorithmList::kNone);
  EXPECT_THROW_MESSAGE(list.SelectedCipher(), ListIndexError, "List index out of bounds (-1)");
  EXPECT_THROW_MESSAGE(AlgorithmList().SelectedCipher(), ListIndexError,
                       "List index out of bounds (-1)");
}

}  // namespace
}  // namespace norvane
