// The bar over several files: the running sum, and no work when no bar is shown.
#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "cli/shared_progress.h"

namespace norvane::cli {
namespace {

TEST(SharedProgress, KeepsTheSumOfEveryFilesLatestCount) {
  ProgressBar bar(true);  // draws nothing in its first half second
  SharedProgress progress(bar, 3, 100);
  const std::vector<std::pair<std::size_t, std::uint64_t>> reports = {{0, 10}, {1, 5}, {0, 30},
                                                                      {2, 7},  {1, 5}, {2, 8}};
  std::uint64_t expected[] = {10, 15, 35, 42, 42, 43};
  for (std::size_t i = 0; i < reports.size(); ++i) {
    progress.Update(reports[i].first, reports[i].second);
    EXPECT_EQ(progress.Done(), expected[i]) << "after report " << i;
  }

  // Files on threads of their own, each counting up to its size.
  SharedProgress many(bar, 8, 0);
  {
    std::vector<std::jthread> threads;
    for (std::size_t file = 0; file < 8; ++file) {
      threads.emplace_back([&many, file] {
        for (std::uint64_t done = 1; done <= 1000; ++done) many.Update(file, done * (file + 1));
      });
    }
  }
  EXPECT_EQ(many.Done(), 1000u * (1 + 2 + 3 + 4 + 5 + 6 + 7 + 8));
  bar.Finish();
}

TEST(SharedProgress, DoesNothingWithoutABar) {
  ProgressBar hidden(false);
  SharedProgress progress(hidden, 2, 100);
  progress.Update(1, 50);
  EXPECT_EQ(progress.Done(), 0u);
}

}  // namespace
}  // namespace norvane::cli
