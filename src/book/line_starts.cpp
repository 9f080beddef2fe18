#include "book/line_starts.h"

#include <algorithm>
#include <bit>

namespace lecterna {

void TLineStarts::Clear() {
    starts_.clear();
    before_.clear();
    rows_ = 0;
}

void TLineStarts::Append(bool starts) {
    const std::int32_t bit = rows_ & 63;
    if (bit == 0) {
        before_.push_back(starts_.empty() ? 0 : before_.back() + std::popcount(starts_.back()));
        starts_.push_back(0);
    }
    if (starts) starts_.back() |= std::uint64_t{1} << bit;
    ++rows_;
}

void TLineStarts::AppendBlock(const std::uint64_t* goesOn, std::int32_t lines) {
    for (std::int32_t k = 0; k < lines; ++k) Append(!((goesOn[k >> 6] >> (k & 63)) & 1));
}

void TLineStarts::Truncate(std::int32_t rows) {
    if (rows >= rows_) return;
    rows_ = std::max(rows, 0);
    const auto words = static_cast<std::size_t>((rows_ + 63) / 64);
    starts_.resize(words);
    before_.resize(words);
    if (rows_ & 63) starts_.back() &= (std::uint64_t{1} << (rows_ & 63)) - 1;
}

std::int32_t TLineStarts::FileLines() const {
    return starts_.empty() ? 0 : before_.back() + std::popcount(starts_.back());
}

std::int32_t TLineStarts::FileLineOf(std::int32_t row) const {
    if (rows_ == 0) return 0;
    row = std::clamp(row, 0, rows_ - 1);
    const std::uint64_t word = starts_[static_cast<std::size_t>(row >> 6)];
    const int bit = row & 63;
    const std::uint64_t upTo = bit == 63 ? word : word & ((std::uint64_t{2} << bit) - 1);
    return std::max(before_[static_cast<std::size_t>(row >> 6)] + std::popcount(upTo) - 1, 0);
}

std::int32_t TLineStarts::FirstRowOf(std::int32_t line) const {
    const std::int32_t lines = FileLines();
    if (lines == 0) return 0;
    line = std::clamp(line, 0, lines - 1);
    // The last word whose count before it is at most line holds that line's start.
    auto at = std::upper_bound(before_.begin(), before_.end(), line);
    std::size_t w = static_cast<std::size_t>(at - before_.begin()) - 1;
    std::uint64_t word = starts_[w];
    for (std::int32_t skip = line - before_[w]; skip > 0; --skip) word &= word - 1;
    return static_cast<std::int32_t>(w * 64) + std::countr_zero(word);
}

}  // namespace lecterna
