// The data set stays small enough to ship with the code: under 40 MB in all, and when it is not,
// the report names the largest files, where the savings are.
#include "DataCheck.h"

#include <algorithm>
#include <filesystem>

namespace datacheck {
namespace {

constexpr std::uintmax_t kMegabyte = 1024 * 1024;
constexpr std::uintmax_t kBudget = 40 * kMegabyte;

} // namespace

void CheckSize(DataSet& data) {
    std::vector<std::pair<std::uintmax_t, std::string>> files;
    std::uintmax_t total = 0;
    std::error_code error;
    for (auto it = std::filesystem::recursive_directory_iterator("data", error);
         it != std::filesystem::recursive_directory_iterator(); it.increment(error)) {
        if (!it->is_regular_file(error))
            continue;
        const std::uintmax_t size = it->file_size(error);
        total += size;
        files.emplace_back(size, it->path().generic_string());
    }
    if (total < kBudget)
        return;
    std::sort(files.begin(), files.end(), [](const auto& a, const auto& b) {
        return a.first != b.first ? a.first > b.first : a.second < b.second;
    });
    std::string largest;
    for (std::size_t i = 0; i < files.size() && i < 5; ++i)
        largest += (i ? ", " : "") + files[i].second + " (" + std::to_string(files[i].first / 1024) + " KB)";
    data.Fail("data\\", "",
              "holds " + std::to_string(total / kMegabyte) + " MB, over the " +
                  std::to_string(kBudget / kMegabyte) + " MB budget; the largest files: " + largest);
}

} // namespace datacheck
